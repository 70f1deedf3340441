// The dialog calls every backend shares, written over the contract's own
// calls: the default dialog procedure, and a dialog's controls by id
// ("find the control, then send").
#include <cstdio>

#include "platform/window/pminternal.h"

MRESULT WinDefDlgProc(HWND hwndDlg, ULONG msg, MPARAM mp1, MPARAM)
{
    switch (msg) {
    case WM_COMMAND:
        WinDismissDlg(hwndDlg, SHORT1FROMMP(mp1));
        return nullptr;
    case WM_CLOSE:
        WinDismissDlg(hwndDlg, DID_CANCEL);
        return nullptr;
    case WM_INITDLG:
        return MRFROMLONG(FALSE);
    default:
        return nullptr;
    }
}

MRESULT WinSendDlgItemMsg(HWND hwndDlg, ULONG idItem, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    return WinSendMsg(WinWindowFromID(hwndDlg, idItem), msg, mp1, mp2);
}

BOOL WinSetDlgItemText(HWND hwndDlg, ULONG idItem, PCSZ pszText)
{
    return WinSetWindowText(WinWindowFromID(hwndDlg, idItem), pszText);
}

BOOL WinSetDlgItemShort(HWND hwndDlg, ULONG idItem, USHORT usValue, BOOL fSigned)
{
    char text[8];
    if (fSigned)
        std::snprintf(text, sizeof text, "%d", static_cast<int>(static_cast<SHORT>(usValue)));
    else
        std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(usValue));
    return WinSetDlgItemText(hwndDlg, idItem, text);
}

ULONG WinQueryDlgItemText(HWND hwndDlg, ULONG idItem, LONG lMaxText, PSZ pszText)
{
    return static_cast<ULONG>(WinQueryWindowText(WinWindowFromID(hwndDlg, idItem), lMaxText, pszText));
}
