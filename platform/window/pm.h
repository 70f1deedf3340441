// Window, dialog, menu, graphics and help services.
//
// The program's windows are written as window procedures of the classic
// shape MRESULT proc(HWND, ULONG msg, MPARAM mp1, MPARAM mp2), over these
// calls, which keep the old platform's names and calling shapes. Underneath
// is Qt 6 Widgets; no Qt type crosses this header.
//
// Coordinates are the old platform's: origin at the lower left, y upwards,
// in pels for windows and in dialog units for dialog templates (which, with
// the dialog font, grow with the screen's width class: see DialogUnitX).
//
// A HWND is a handle into a table of live windows with a generation count:
// a message posted or sent to a window that has ended is dropped safely.
// Text crosses this layer in code page 437.
#pragma once

#include <cstddef>

#include "platform/system/os2def.h"

// ---- message parameters -------------------------------------------------
using MPARAM = void *;
using MRESULT = void *;
using PFNWP = MRESULT (*)(HWND, ULONG, MPARAM, MPARAM);

inline MPARAM MPVOID()
{
    return nullptr;
}
inline MPARAM MPFROMP(const void *p)
{
    return const_cast<void *>(p);
}
inline MPARAM MPFROMHWND(HWND h)
{
    return reinterpret_cast<MPARAM>(static_cast<std::uintptr_t>(h));
}
inline MPARAM MPFROMLONG(ULONG l)
{
    return reinterpret_cast<MPARAM>(static_cast<std::uintptr_t>(l));
}
inline MPARAM MPFROMSHORT(USHORT s)
{
    return MPFROMLONG(s);
}
inline MPARAM MPFROM2SHORT(USHORT lo, USHORT hi)
{
    return MPFROMLONG(MAKELONG(lo, hi));
}
inline ULONG LONGFROMMP(MPARAM mp)
{
    return static_cast<ULONG>(reinterpret_cast<std::uintptr_t>(mp));
}
inline USHORT SHORT1FROMMP(MPARAM mp)
{
    return LOUSHORT(LONGFROMMP(mp));
}
inline USHORT SHORT2FROMMP(MPARAM mp)
{
    return HIUSHORT(LONGFROMMP(mp));
}
inline HWND HWNDFROMMP(MPARAM mp)
{
    return LONGFROMMP(mp);
}
inline void *PVOIDFROMMP(MPARAM mp)
{
    return mp;
}
inline MRESULT MRFROMLONG(ULONG l)
{
    return reinterpret_cast<MRESULT>(static_cast<std::uintptr_t>(l));
}
inline MRESULT MRFROMSHORT(USHORT s)
{
    return MRFROMLONG(s);
}
inline MRESULT MRFROMP(const void *p)
{
    return const_cast<void *>(p);
}
inline ULONG LONGFROMMR(MRESULT mr)
{
    return static_cast<ULONG>(reinterpret_cast<std::uintptr_t>(mr));
}
inline USHORT SHORT1FROMMR(MRESULT mr)
{
    return LOUSHORT(LONGFROMMR(mr));
}

struct POINTL {
    LONG x;
    LONG y;
};
struct RECTL {
    LONG xLeft;
    LONG yBottom;
    LONG xRight;
    LONG yTop;
};
using PPOINTL = POINTL *;
using PRECTL = RECTL *;

struct QMSG {
    HWND hwnd;
    ULONG msg;
    MPARAM mp1;
    MPARAM mp2;
    ULONG time;
    POINTL ptl;
    ULONG reserved;
};
using PQMSG = QMSG *;

struct SWP {
    ULONG fl;
    LONG cy;
    LONG cx;
    LONG y;
    LONG x;
    HWND hwndInsertBehind;
    HWND hwnd;
    ULONG ulReserved1;
    ULONG ulReserved2;
};
using PSWP = SWP *;

// ---- pseudo windows -------------------------------------------------------
constexpr HWND HWND_DESKTOP = 1;
constexpr HWND HWND_OBJECT = 2;
constexpr HWND HWND_TOP = 3;
constexpr HWND HWND_BOTTOM = 4;

// ---- messages -------------------------------------------------------------
constexpr ULONG WM_NULL = 0x0000;
constexpr ULONG WM_CREATE = 0x0001;
constexpr ULONG WM_DESTROY = 0x0002;
constexpr ULONG WM_ENABLE = 0x0004;
constexpr ULONG WM_SHOW = 0x0005;
constexpr ULONG WM_MOVE = 0x0006;
constexpr ULONG WM_SIZE = 0x0007;
constexpr ULONG WM_ACTIVATE = 0x000d; // mp1: TRUE when activated, FALSE when deactivated
constexpr ULONG WM_SETFOCUS = 0x000f;
constexpr ULONG WM_COMMAND = 0x0020; // mp1: command id (low 16 bits); mp2: MPFROM2SHORT(CMDSRC_*, fPointer)
constexpr ULONG WM_SYSCOMMAND = 0x0021;
constexpr ULONG WM_HELP = 0x0022;
constexpr ULONG WM_PAINT = 0x0023;
constexpr ULONG WM_TIMER = 0x0024;
constexpr ULONG WM_CLOSE = 0x0029;
constexpr ULONG WM_QUIT = 0x002a;
constexpr ULONG WM_CONTROL = 0x0030;  // mp1: MPFROM2SHORT(control id, notification); mp2: control window
constexpr ULONG WM_INITMENU = 0x0031; // mp1: menu id; mp2: menu window
constexpr ULONG WM_MENUSELECT = 0x0034;
constexpr ULONG WM_MENUEND = 0x0035;
constexpr ULONG WM_INITDLG = 0x003b;     // mp1: focus window; mp2: creation parameters
constexpr ULONG WM_MINMAXFRAME = 0x0046; // sent to the frame's client on minimise and restore; mp1: PSWP
constexpr ULONG WM_ERASEBACKGROUND = 0x004f;
constexpr ULONG WM_CHAR = 0x007a;
constexpr ULONG WM_USER = 0x1000;

// Command sources (SHORT1FROMMP(mp2) of WM_COMMAND).
constexpr USHORT CMDSRC_PUSHBUTTON = 1;
constexpr USHORT CMDSRC_MENU = 2;
constexpr USHORT CMDSRC_ACCELERATOR = 3;
constexpr USHORT CMDSRC_OTHER = 0;

// Standard dialog results and button ids.
constexpr ULONG DID_OK = 1;
constexpr ULONG DID_CANCEL = 2;
constexpr ULONG DID_ERROR = 0xffff;

// ---- window styles ------------------------------------------------------
constexpr ULONG WS_VISIBLE = 0x80000000;
constexpr ULONG WS_DISABLED = 0x40000000;
constexpr ULONG WS_CLIPCHILDREN = 0x20000000;
constexpr ULONG WS_CLIPSIBLINGS = 0x10000000;
constexpr ULONG WS_PARENTCLIP = 0x08000000;
constexpr ULONG WS_SAVEBITS = 0x04000000;
constexpr ULONG WS_SYNCPAINT = 0x02000000;
constexpr ULONG WS_MINIMIZED = 0x01000000;
constexpr ULONG WS_MAXIMIZED = 0x00800000;
constexpr ULONG WS_GROUP = 0x00010000;
constexpr ULONG WS_TABSTOP = 0x00020000;

constexpr ULONG CS_SIZEREDRAW = 0x00000004;

// Frame creation flags.
constexpr ULONG FCF_TITLEBAR = 0x00000001;
constexpr ULONG FCF_SYSMENU = 0x00000002;
constexpr ULONG FCF_MENU = 0x00000004;
constexpr ULONG FCF_SIZEBORDER = 0x00000008;
constexpr ULONG FCF_MINBUTTON = 0x00000010;
constexpr ULONG FCF_MAXBUTTON = 0x00000020;
constexpr ULONG FCF_VERTSCROLL = 0x00000040;
constexpr ULONG FCF_HORZSCROLL = 0x00000080;
constexpr ULONG FCF_DLGBORDER = 0x00000100;
constexpr ULONG FCF_BORDER = 0x00000200;
constexpr ULONG FCF_SHELLPOSITION = 0x00000400;
constexpr ULONG FCF_TASKLIST = 0x00000800;
constexpr ULONG FCF_NOBYTEALIGN = 0x00001000;
constexpr ULONG FCF_ICON = 0x00004000;
constexpr ULONG FCF_ACCELTABLE = 0x00008000;
constexpr ULONG FCF_MINMAX = FCF_MINBUTTON | FCF_MAXBUTTON;

// Frame styles.
constexpr ULONG FS_ICON = 0x00000001;
constexpr ULONG FS_ACCELTABLE = 0x00000002;
constexpr ULONG FS_SHELLPOSITION = 0x00000004;
constexpr ULONG FS_TASKLIST = 0x00000008;
constexpr ULONG FS_NOBYTEALIGN = 0x00000010;
constexpr ULONG FS_NOMOVEWITHOWNER = 0x00000020;
constexpr ULONG FS_SYSMODAL = 0x00000040;
constexpr ULONG FS_DLGBORDER = 0x00000080;
constexpr ULONG FS_BORDER = 0x00000100;
constexpr ULONG FS_SCREENALIGN = 0x00000200;
constexpr ULONG FS_MOUSEALIGN = 0x00000400;
constexpr ULONG FS_SIZEBORDER = 0x00000800;

// Frame control ids.
constexpr ULONG FID_SYSMENU = 0x8002;
constexpr ULONG FID_TITLEBAR = 0x8003;
constexpr ULONG FID_MINMAX = 0x8004;
constexpr ULONG FID_MENU = 0x8005;
constexpr ULONG FID_CLIENT = 0x8008;

// WinQueryWindow
constexpr LONG QW_NEXT = 0;
constexpr LONG QW_PREV = 1;
constexpr LONG QW_TOP = 2;
constexpr LONG QW_BOTTOM = 3;
constexpr LONG QW_OWNER = 4;
constexpr LONG QW_PARENT = 5;

// WinSetWindowPos
constexpr ULONG SWP_SIZE = 0x0001;
constexpr ULONG SWP_MOVE = 0x0002;
constexpr ULONG SWP_ZORDER = 0x0004;
constexpr ULONG SWP_SHOW = 0x0008;
constexpr ULONG SWP_HIDE = 0x0010;
constexpr ULONG SWP_NOREDRAW = 0x0020;
constexpr ULONG SWP_NOADJUST = 0x0040;
constexpr ULONG SWP_ACTIVATE = 0x0080;
constexpr ULONG SWP_DEACTIVATE = 0x0100;
constexpr ULONG SWP_MINIMIZE = 0x0400;
constexpr ULONG SWP_MAXIMIZE = 0x0800;
constexpr ULONG SWP_RESTORE = 0x1000;

// WinQuerySysValue
constexpr LONG SV_CXSCREEN = 20;
constexpr LONG SV_CYSCREEN = 21;

// ---- control classes and styles -------------------------------------------
// Window class names of the standard controls (as in dialog templates).
extern const PCSZ WC_FRAME;
extern const PCSZ WC_STATIC;
extern const PCSZ WC_BUTTON;
extern const PCSZ WC_ENTRYFIELD;
extern const PCSZ WC_LISTBOX;
extern const PCSZ WC_MENU;

// Static controls
constexpr ULONG SS_TEXT = 0x0001;
constexpr ULONG SS_GROUPBOX = 0x0002;
constexpr ULONG SS_ICON = 0x0003;
constexpr ULONG SS_BITMAP = 0x0004;
constexpr ULONG DT_LEFT = 0x0000;
constexpr ULONG DT_CENTER = 0x0100;
constexpr ULONG DT_RIGHT = 0x0200;
constexpr ULONG DT_TOP = 0x0000;
constexpr ULONG DT_VCENTER = 0x0400;
constexpr ULONG DT_BOTTOM = 0x0800;
constexpr ULONG DT_MNEMONIC = 0x2000;
constexpr ULONG DT_WORDBREAK = 0x4000;

// Entry fields
constexpr ULONG ES_LEFT = 0x0000;
constexpr ULONG ES_CENTER = 0x0001;
constexpr ULONG ES_RIGHT = 0x0002;
constexpr ULONG ES_AUTOSCROLL = 0x0004;
constexpr ULONG ES_MARGIN = 0x0008;
constexpr ULONG ES_AUTOTAB = 0x0010;
constexpr ULONG ES_READONLY = 0x0020;
constexpr ULONG ES_COMMAND = 0x0040;
constexpr ULONG ES_UNREADABLE = 0x0080;
constexpr ULONG EM_QUERYCHANGED = 0x0140;
constexpr ULONG EM_QUERYSEL = 0x0141;
constexpr ULONG EM_SETSEL = 0x0142;
constexpr ULONG EM_SETTEXTLIMIT = 0x0143; // mp1: maximum number of characters
constexpr ULONG EM_QUERYREADONLY = 0x014c;
constexpr ULONG EM_SETREADONLY = 0x014d;
constexpr USHORT EN_SETFOCUS = 0x0001;
constexpr USHORT EN_KILLFOCUS = 0x0002;
constexpr USHORT EN_CHANGE = 0x0004;
constexpr USHORT EN_SCROLL = 0x0008;
constexpr USHORT EN_OVERFLOW = 0x0020;
constexpr LONG ENTRYFIELD_DEFAULT_LIMIT = 32;

// List boxes
constexpr ULONG LS_MULTIPLESEL = 0x0001;
constexpr ULONG LS_OWNERDRAW = 0x0002;
constexpr ULONG LS_NOADJUSTPOS = 0x0004;
constexpr ULONG LS_HORZSCROLL = 0x0008;
constexpr ULONG LM_QUERYITEMCOUNT = 0x0160;
constexpr ULONG LM_INSERTITEM = 0x0161; // mp1: position or LIT_*; mp2: text. Result: the index
constexpr ULONG LM_SETTOPINDEX = 0x0162;
constexpr ULONG LM_DELETEITEM = 0x0163;
constexpr ULONG LM_SELECTITEM = 0x0164;     // mp1: index; mp2: TRUE to select
constexpr ULONG LM_QUERYSELECTION = 0x0165; // result: index or LIT_NONE
constexpr ULONG LM_SETITEMTEXT = 0x0166;
constexpr ULONG LM_QUERYITEMTEXTLENGTH = 0x0167;
constexpr ULONG LM_QUERYITEMTEXT = 0x0168; // mp1: MPFROM2SHORT(index, buffer size n); mp2: buffer
constexpr ULONG LM_QUERYTOPINDEX = 0x016d;
constexpr ULONG LM_DELETEALL = 0x016e;
constexpr ULONG LM_INSERTMULTITEMS =
    0x016f; // mp1: PLBOXINFO; mp2: array of ulItemCount texts. Result: the number inserted
struct LBOXINFO {
    LONG lItemIndex; // where: an index, LIT_END, LIT_SORTASCENDING or LIT_SORTDESCENDING
    ULONG ulItemCount;
    ULONG reserved;
    ULONG reserved2;
};
using PLBOXINFO = LBOXINFO *;
// mp1: MPFROMSHORT(position or LIT_*); mp2: a LBOXBLOCK, taken over and left
// empty. Result: the number of items inserted.
constexpr ULONG LM_INSERTITEMBLOCK = 0x0170;
// Item texts gathered for one LM_INSERTITEMBLOCK: each text followed by its
// NUL, one after the other, in memory that grows in place (nothing is
// copied as it grows, and only what is written counts). The list box takes
// the memory over and reads its items from it: a list of a million lines
// holds each line once.
class LBOXBLOCK
{
  public:
    LBOXBLOCK() = default;
    ~LBOXBLOCK();
    LBOXBLOCK(const LBOXBLOCK &) = delete;
    LBOXBLOCK &operator=(const LBOXBLOCK &) = delete;
    // Room for `bytes` more at the end: where the next text goes.
    char *Room(std::size_t bytes);
    // The text of `length` bytes just written at Room(length + 1): ends it.
    void Add(std::size_t length);
    void Append(const char *text, std::size_t length);
    ULONG Count() const { return count_; }

    // For the list box: the memory, left to the taker (freed with Free).
    struct Taken {
        char *data;
        std::size_t size;
        std::size_t capacity;
        ULONG count;
    };
    Taken Take();
    static void Free(char *data, std::size_t capacity);

  private:
    char *data_ = nullptr;
    std::size_t size_ = 0, capacity_ = 0;
    ULONG count_ = 0;
};
constexpr SHORT LIT_END = -1;
constexpr SHORT LIT_SORTASCENDING = -2;
constexpr SHORT LIT_SORTDESCENDING = -3;
constexpr SHORT LIT_NONE = -1;
constexpr SHORT LIT_FIRST = -1;
constexpr SHORT LIT_MEMERROR = -2;
constexpr SHORT LIT_ERROR = -3;
constexpr USHORT LN_SELECT = 1;
constexpr USHORT LN_SETFOCUS = 2;
constexpr USHORT LN_KILLFOCUS = 3;
constexpr USHORT LN_SCROLL = 4;
constexpr USHORT LN_ENTER = 5;

// Buttons
constexpr ULONG BS_PUSHBUTTON = 0x0000;
constexpr ULONG BS_HELP = 0x0100;
constexpr ULONG BS_DEFAULT = 0x0400;
constexpr ULONG BS_NOPOINTERFOCUS = 0x0800;

// Presentation parameters
constexpr ULONG PP_FONTNAMESIZE = 15;

// ---- menus ----------------------------------------------------------------
constexpr ULONG MM_INSERTITEM = 0x0180; // mp1: PMENUITEM; mp2: text. Result: position or MIT_ERROR
constexpr ULONG MM_DELETEITEM = 0x0181; // mp1: MPFROM2SHORT(id, fIncludeSubmenus)
constexpr ULONG MM_QUERYITEM = 0x0182;  // mp1: MPFROM2SHORT(id, fIncludeSubmenus); mp2: PMENUITEM
constexpr ULONG MM_SETITEM = 0x0183;
constexpr ULONG MM_QUERYITEMCOUNT = 0x0184;
constexpr ULONG MM_QUERYITEMTEXT = 0x018b; // mp1: MPFROM2SHORT(id, buffer size); mp2: buffer
constexpr ULONG MM_SETITEMTEXT = 0x018e;
constexpr ULONG MM_ITEMPOSITIONFROMID = 0x018f;
constexpr ULONG MM_ITEMIDFROMPOSITION = 0x0190; // mp1: position. Result: id or MIT_ERROR
constexpr ULONG MM_QUERYITEMATTR = 0x0191; // mp1: MPFROM2SHORT(id, fIncludeSubmenus); mp2: attribute mask
constexpr ULONG MM_SETITEMATTR =
    0x0192; // mp1: MPFROM2SHORT(id, fIncludeSubmenus); mp2: MPFROM2SHORT(mask, data)
constexpr SHORT MIT_END = -1;
constexpr SHORT MIT_NONE = -1;
constexpr SHORT MIT_ERROR = -1;
constexpr USHORT MIS_TEXT = 0x0001;
constexpr USHORT MIS_BITMAP = 0x0002;
constexpr USHORT MIS_SEPARATOR = 0x0004;
constexpr USHORT MIS_SUBMENU = 0x0010;
constexpr USHORT MIS_SYSCOMMAND = 0x0040;
constexpr USHORT MIS_HELP = 0x0080;
constexpr USHORT MIS_BREAKSEPARATOR = 0x0800;
constexpr USHORT MIA_NODISMISS = 0x0020;
constexpr USHORT MIA_CHECKED = 0x2000;
constexpr USHORT MIA_DISABLED = 0x4000;
constexpr USHORT MIA_HILITED = 0x8000;

struct MENUITEM {
    SHORT iPosition;
    USHORT afStyle;
    USHORT afAttribute;
    USHORT id;
    HWND hwndSubMenu;
    ULONG hItem;
};
using PMENUITEM = MENUITEM *;

// System menu command ids (the items of a frame's system menu).
constexpr USHORT SC_SIZE = 0x8000;
constexpr USHORT SC_MOVE = 0x8001;
constexpr USHORT SC_MINIMIZE = 0x8002;
constexpr USHORT SC_MAXIMIZE = 0x8003;
constexpr USHORT SC_CLOSE = 0x8004;
constexpr USHORT SC_NEXT = 0x8005;
constexpr USHORT SC_APPMENU = 0x8006;
constexpr USHORT SC_SYSMENU = 0x8007; // the system menu's own pull-down item
constexpr USHORT SC_RESTORE = 0x8008;
constexpr USHORT SC_TASKMANAGER = 0x8011; // "Window list"
constexpr USHORT SC_HIDE = 0x8012;

// ---- pointers, alarms, message boxes --------------------------------------
constexpr LONG SPTR_ARROW = 1;
constexpr LONG SPTR_TEXT = 2;
constexpr LONG SPTR_WAIT = 3;
constexpr ULONG WA_WARNING = 0;
constexpr ULONG WA_NOTE = 1;
constexpr ULONG WA_ERROR = 2;
constexpr ULONG MB_OK = 0x0000;
constexpr ULONG MB_OKCANCEL = 0x0001;
constexpr ULONG MB_YESNO = 0x0004;
constexpr ULONG MB_QUERY = 0x0010;
constexpr ULONG MB_WARNING = 0x0020;
constexpr ULONG MB_INFORMATION = 0x0030;
constexpr ULONG MB_ERROR = 0x0040;
constexpr ULONG MB_ICONHAND = MB_ERROR;
constexpr ULONG MB_APPLMODAL = 0x0000;
constexpr ULONG MB_MOVEABLE = 0x4000;
constexpr ULONG MBID_OK = 1;
constexpr ULONG MBID_CANCEL = 2;
constexpr ULONG MBID_YES = 6;
constexpr ULONG MBID_NO = 7;
constexpr ULONG MBID_ERROR = 0xffff;

// ---- anchor block, queue, classes, windows --------------------------------
HAB WinInitialize(ULONG flOptions);
BOOL WinTerminate(HAB hab);
HMQ WinCreateMsgQueue(HAB hab, LONG cmsg);
BOOL WinDestroyMsgQueue(HMQ hmq);

BOOL WinRegisterClass(HAB hab, PCSZ pszClassName, PFNWP pfnWndProc, ULONG flStyle, ULONG cbWindowData);
// Makes a frame (title bar, system menu, action bar from menu idResources,
// minimise button, fixed border as *pflCreateFlags says) with a client of
// class pszClientClass. The client gets WM_CREATE inside this call.
HWND WinCreateStdWindow(HWND hwndParent, ULONG flStyle, PULONG pflCreateFlags, PCSZ pszClientClass,
                        PCSZ pszTitle, ULONG styleClient, HMODULE hmod, ULONG idResources, PHWND phwndClient);
BOOL WinDestroyWindow(HWND hwnd);
BOOL WinIsWindow(HAB hab, HWND hwnd);
BOOL WinSetWindowText(HWND hwnd, PCSZ pszText);
// Copies at most cchBufferMax - 1 characters and always a NUL; returns the
// number of characters copied.
LONG WinQueryWindowText(HWND hwnd, LONG cchBufferMax, PCH pchBuffer);
LONG WinQueryWindowTextLength(HWND hwnd);
HWND WinQueryWindow(HWND hwnd, LONG cmd);
HWND WinWindowFromID(HWND hwndParent, ULONG id);
USHORT WinQueryWindowUShort(HWND hwnd, LONG index); // QWS_ID: the window's id
constexpr LONG QWS_ID = -1;
LONG WinQuerySysValue(HWND hwndDesktop, LONG iSysValue);
BOOL WinQueryWindowPos(HWND hwnd, PSWP pswp);
BOOL WinSetWindowPos(HWND hwnd, HWND hwndInsertBehind, LONG x, LONG y, LONG cx, LONG cy, ULONG fl);
// The shell's default position for a new task window (0 on success).
ULONG WinQueryTaskSizePos(HAB hab, ULONG ulReserved, PSWP pswp);
BOOL WinShowWindow(HWND hwnd, BOOL fShow);
BOOL WinEnableWindow(HWND hwnd, BOOL fEnable);
BOOL WinIsWindowEnabled(HWND hwnd);
BOOL WinIsWindowVisible(HWND hwnd);
BOOL WinSetFocus(HWND hwndDesktop, HWND hwndFocus);
HWND WinQueryFocus(HWND hwndDesktop);
HWND WinQueryActiveWindow(HWND hwndDesktop);
BOOL WinInvalidateRegion(HWND hwnd, HRGN hrgn, BOOL fIncludeChildren);
BOOL WinInvalidateRect(HWND hwnd, const RECTL *prcl, BOOL fIncludeChildren);
// This platform's own addition: what a screen reader tells of a window
// besides its title and contents (its accessible description), such as a
// state that is only painted. A frame's client tells the same, and for a
// frame the text is also its status bar, whose changes are announced.
BOOL PmSetWindowDescription(HWND hwnd, PCSZ pszText);

// ---- messages ---------------------------------------------------------------
MRESULT WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
BOOL WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// Waits for the next message (posted messages and the desktop's input);
// FALSE when it is WM_QUIT.
BOOL WinGetMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, ULONG msgFilterFirst, ULONG msgFilterLast);
MRESULT WinDispatchMsg(HAB hab, PQMSG pqmsg);
MRESULT WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// ---- dialogs ----------------------------------------------------------------
// Builds dialog idDlg from the program's templates, sends WM_INITDLG, shows
// it and runs a nested message loop until WinDismissDlg; returns the result.
// An owner other than HWND_DESKTOP is disabled meanwhile.
ULONG WinDlgBox(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, ULONG idDlg,
                PVOID pCreateParams);
BOOL WinDismissDlg(HWND hwndDlg, ULONG usResult);
// WM_COMMAND dismisses the dialog with the command value; WM_CLOSE ends it
// without its OK action (as DID_CANCEL).
MRESULT WinDefDlgProc(HWND hwndDlg, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT WinSendDlgItemMsg(HWND hwndDlg, ULONG idItem, ULONG msg, MPARAM mp1, MPARAM mp2);
BOOL WinSetDlgItemText(HWND hwndDlg, ULONG idItem, PCSZ pszText);
BOOL WinSetDlgItemShort(HWND hwndDlg, ULONG idItem, USHORT usValue, BOOL fSigned);
ULONG WinQueryDlgItemText(HWND hwndDlg, ULONG idItem, LONG lMaxText, PSZ pszText);

// ---- pointers, alarms, message boxes, resources ---------------------------
HPOINTER WinQuerySysPointer(HWND hwndDesktop, LONG iptr, BOOL fCopy);
BOOL WinSetPointer(HWND hwndDesktop, HPOINTER hptrNew);
BOOL WinAlarm(HWND hwndDesktop, ULONG rgfType);
ULONG WinMessageBox(HWND hwndParent, HWND hwndOwner, PCSZ pszText, PCSZ pszCaption, ULONG idWindow,
                    ULONG flStyle);
// Load a text of the program's string or message table into a buffer of
// cchMax bytes (at most cchMax - 1 characters and a NUL). Result: the
// number of characters loaded, 0 when there is no such text.
LONG WinLoadString(HAB hab, HMODULE hmod, ULONG id, LONG cchMax, PSZ pchBuffer);
LONG WinLoadMessage(HAB hab, HMODULE hmod, ULONG id, LONG cchMax, PSZ pchBuffer);

// ---- graphics -------------------------------------------------------------
constexpr LONG CLR_FALSE = -5;
constexpr LONG CLR_TRUE = -4;
constexpr LONG CLR_DEFAULT = -3;
constexpr LONG CLR_WHITE = -2;
constexpr LONG CLR_BLACK = -1;
constexpr LONG CLR_BACKGROUND = 0;
constexpr LONG CLR_BLUE = 1;
constexpr LONG CLR_RED = 2;
constexpr LONG CLR_PINK = 3;
constexpr LONG CLR_GREEN = 4;
constexpr LONG CLR_CYAN = 5;
constexpr LONG CLR_YELLOW = 6;
constexpr LONG CLR_NEUTRAL = 7;
constexpr LONG BM_DEFAULT = 0;
constexpr LONG BM_OR = 1;
constexpr LONG BM_OVERPAINT = 2;
constexpr LONG BM_LEAVEALONE = 5;
constexpr ULONG DBM_NORMAL = 0x0000;
constexpr ULONG DBM_INVERT = 0x0001;
constexpr ULONG DBM_HALFTONE = 0x0002;
constexpr ULONG DBM_STRETCH = 0x0004;

HPS WinBeginPaint(HWND hwnd, HPS hps, PRECTL prclPaint);
BOOL WinEndPaint(HPS hps);
HPS WinGetPS(HWND hwnd);
BOOL WinReleasePS(HPS hps);
BOOL WinQueryWindowRect(HWND hwnd, PRECTL prclDest);
BOOL GpiSetBackColor(HPS hps, LONG lColor);
BOOL GpiSetBackMix(HPS hps, LONG lMixMode);
// Loads bitmap idBitmap from the program's resources (cx, cy 0: natural size).
HBITMAP GpiLoadBitmap(HPS hps, HMODULE hmod, ULONG idBitmap, LONG cx, LONG cy);
BOOL GpiDeleteBitmap(HBITMAP hbm);
// Draws the bitmap (prclSrc null: all of it) with its lower-left corner at
// *pptlDst. A one-bit bitmap draws set bits in clrFore, clear bits in clrBack.
BOOL WinDrawBitmap(HPS hpsDst, HBITMAP hbm, const RECTL *prclSrc, const POINTL *pptlDst, LONG clrFore,
                   LONG clrBack, ULONG fl);
LONG GpiCharStringAt(HPS hps, const POINTL *pptlStart, LONG lCount, PCCH pchString);

// ---- help manager -------------------------------------------------------------
constexpr ULONG HM_DISPLAY_HELP = 0x0222;       // mp1: panel id; mp2: HM_RESOURCEID. Result 0 when shown
constexpr ULONG HM_SET_COVERPAGE_SIZE = 0x0233; // mp1: PRECTL
constexpr ULONG HM_RESOURCEID = 0;
constexpr ULONG HM_PANELNAME = 1;
constexpr ULONG CMIC_HIDE_PANEL_ID = 0;
constexpr ULONG CMIC_SHOW_PANEL_ID = 1;

struct HELPTABLE; // opaque: the program passes a resource id in pointer form
using PHELPTABLE = HELPTABLE *;
// The resource-identifier form of a help table: id in the low 16 bits,
// 0xFFFF in the high 16 bits.
inline PHELPTABLE HELPTABLE_FROM_ID(USHORT id)
{
    return reinterpret_cast<PHELPTABLE>(static_cast<std::uintptr_t>(MAKELONG(id, 0xFFFF)));
}

struct HELPINIT {
    ULONG cb;
    ULONG ulReturnCode;
    PSZ pszTutorialName;
    PHELPTABLE phtHelpTable;
    HMODULE hmodHelpTableModule;
    HMODULE hmodAccelActionBarModule;
    ULONG idAccelTable;
    ULONG idActionBar;
    PSZ pszHelpWindowTitle;
    ULONG fShowPanelId;
    PSZ pszHelpLibraryName;
};
using PHELPINIT = HELPINIT *;

// Creates a help instance over the help library pszHelpLibraryName, looked
// for in the working directory, then beside the program, then in its
// installed data directory. A missing library leaves a non-zero
// ulReturnCode.
HWND WinCreateHelpInstance(HAB hab, PHELPINIT phinitHMInitStructure);
BOOL WinAssociateHelpInstance(HWND hwndHelpInstance, HWND hwndApp);
BOOL WinDestroyHelpInstance(HWND hwndHelpInstance);
