// Inside the window layer: the old platform's names that the program does
// not use but the layer itself and its tests do (the messages the controls
// answer, the styles and notifications they know, the message box answers
// the test driver gives). A backend may use them; the program never does,
// so a backend need not provide their behaviour beyond what the contract's
// calls need. Values as the old platform's.
#pragma once

#include <cstdint>

#include "platform/window/pm.h"

// The object window, and messages the layer sends itself or handles for
// every window (WM_USER: the first of a window's own messages).
constexpr HWND HWND_OBJECT = 2;
constexpr ULONG WM_ENABLE = 0x0004;
constexpr ULONG WM_SYSCOMMAND = 0x0021;
constexpr ULONG WM_HELP = 0x0022;
constexpr ULONG WM_CHAR = 0x007a;
constexpr ULONG WM_USER = 0x1000;
constexpr USHORT CMDSRC_PUSHBUTTON = 1;
constexpr USHORT CMDSRC_ACCELERATOR = 3;
constexpr ULONG DID_ERROR = 0xffff;

// Styles, frame parts and ids, window relations and positions.
constexpr ULONG WS_DISABLED = 0x40000000;
constexpr ULONG FCF_SIZEBORDER = 0x00000008;
constexpr ULONG FCF_MAXBUTTON = 0x00000020;
constexpr ULONG FID_MENU = 0x8005;
constexpr ULONG FID_CLIENT = 0x8008;
constexpr LONG QW_NEXT = 0;
constexpr LONG QW_PREV = 1;
constexpr LONG QW_TOP = 2;
constexpr LONG QW_BOTTOM = 3;
constexpr LONG QW_OWNER = 4;
constexpr ULONG SWP_ZORDER = 0x0004;
constexpr ULONG SWP_HIDE = 0x0010;
constexpr ULONG SWP_MINIMIZE = 0x0400;
constexpr ULONG SWP_RESTORE = 0x1000;

// The frame and menu classes of templates.
extern const PCSZ WC_FRAME;
extern const PCSZ WC_MENU;

// Static text layout, entry fields.
constexpr ULONG DT_BOTTOM = 0x0800;
constexpr ULONG DT_MNEMONIC = 0x2000;
constexpr ULONG DT_WORDBREAK = 0x4000;
constexpr ULONG ES_UNREADABLE = 0x0080;
constexpr ULONG EM_QUERYCHANGED = 0x0140;
constexpr ULONG EM_QUERYSEL = 0x0141;
constexpr ULONG EM_SETSEL = 0x0142;
constexpr ULONG EM_QUERYREADONLY = 0x014c;
constexpr ULONG EM_SETREADONLY = 0x014d;
constexpr USHORT EN_SETFOCUS = 0x0001;
constexpr USHORT EN_KILLFOCUS = 0x0002;
constexpr USHORT EN_CHANGE = 0x0004;
constexpr LONG ENTRYFIELD_DEFAULT_LIMIT = 32;

// List boxes.
struct LBOXINFO {
    LONG lItemIndex; // where: an index, LIT_END, LIT_SORTASCENDING or LIT_SORTDESCENDING
    ULONG ulItemCount;
    ULONG reserved;
    ULONG reserved2;
};
constexpr ULONG LM_QUERYITEMCOUNT = 0x0160;
constexpr ULONG LM_DELETEITEM = 0x0163;
constexpr ULONG LM_SELECTITEM = 0x0164; // mp1: index; mp2: TRUE to select
constexpr ULONG LM_SETITEMTEXT = 0x0166;
constexpr ULONG LM_QUERYITEMTEXTLENGTH = 0x0167;
constexpr ULONG LM_QUERYTOPINDEX = 0x016d;
constexpr ULONG LM_DELETEALL = 0x016e;
constexpr ULONG LM_INSERTMULTITEMS =
    0x016f; // mp1: PLBOXINFO; mp2: array of ulItemCount texts. Result: the number inserted
using PLBOXINFO = LBOXINFO *;
constexpr SHORT LIT_ERROR = -3;
constexpr USHORT LN_SELECT = 1;
constexpr USHORT LN_SETFOCUS = 2;
constexpr USHORT LN_KILLFOCUS = 3;
constexpr USHORT LN_SCROLL = 4;

// Buttons, presentation parameters.
constexpr ULONG BS_HELP = 0x0100;
constexpr ULONG BS_NOPOINTERFOCUS = 0x0800;
constexpr ULONG PP_FONTNAMESIZE = 15;

// Menus.
constexpr ULONG MM_SETITEM = 0x0183;
constexpr ULONG MM_SETITEMTEXT = 0x018e;
constexpr ULONG MM_ITEMPOSITIONFROMID = 0x018f;
constexpr ULONG MM_SETITEMATTR =
    0x0192; // mp1: MPFROM2SHORT(id, fIncludeSubmenus); mp2: MPFROM2SHORT(mask, data)
constexpr SHORT MIT_NONE = -1;
constexpr SHORT MIT_ERROR = -1;
constexpr USHORT MIS_BITMAP = 0x0002;
constexpr USHORT MIS_SYSCOMMAND = 0x0040;
constexpr USHORT MIA_CHECKED = 0x2000;
constexpr USHORT SC_SIZE = 0x8000;
constexpr USHORT SC_MINIMIZE = 0x8002;
constexpr USHORT SC_MAXIMIZE = 0x8003;
constexpr USHORT SC_RESTORE = 0x8008;

// Message box styles and answers.
constexpr ULONG MB_OKCANCEL = 0x0001;
constexpr ULONG MB_YESNO = 0x0004;
constexpr ULONG MB_QUERY = 0x0010;
constexpr ULONG MB_WARNING = 0x0020;
constexpr ULONG MB_INFORMATION = 0x0030;
constexpr ULONG MBID_CANCEL = 2;
constexpr ULONG MBID_YES = 6;
constexpr ULONG MBID_NO = 7;

// Colours and mixes.
constexpr LONG CLR_FALSE = -5;
constexpr LONG CLR_TRUE = -4;
constexpr LONG CLR_DEFAULT = -3;
constexpr LONG CLR_WHITE = -2;
constexpr LONG CLR_BLACK = -1;
constexpr LONG CLR_BLUE = 1;
constexpr LONG CLR_RED = 2;
constexpr LONG CLR_PINK = 3;
constexpr LONG CLR_GREEN = 4;
constexpr LONG CLR_CYAN = 5;
constexpr LONG CLR_YELLOW = 6;
constexpr LONG BM_OVERPAINT = 2;
constexpr ULONG DBM_INVERT = 0x0001;
constexpr ULONG DBM_STRETCH = 0x0004;

// Packing helpers the program does not need.
inline MRESULT MRFROMSHORT(USHORT s)
{
    return MRFROMLONG(s);
}
inline void *PVOIDFROMMP(MPARAM mp)
{
    return mp;
}

// Window queries and changes the program makes through messages or not at
// all.
LONG WinQueryWindowTextLength(HWND hwnd);
BOOL WinShowWindow(HWND hwnd, BOOL fShow);
BOOL WinEnableWindow(HWND hwnd, BOOL fEnable);
BOOL WinIsWindowEnabled(HWND hwnd);
HWND WinQueryFocus(HWND hwndDesktop);
HWND WinQueryActiveWindow(HWND hwndDesktop);
BOOL WinInvalidateRect(HWND hwnd, const RECTL *prcl, BOOL fIncludeChildren);
ULONG WinQueryDlgItemText(HWND hwndDlg, ULONG idItem, LONG lMaxText, PSZ pszText);
