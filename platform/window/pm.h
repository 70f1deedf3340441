// The window layer's contract: everything the program above platform/ uses
// of windows, dialogs, menus, graphics and help, and so everything a window
// backend provides (platform/README.md). Nothing else is declared here: the
// names only the layer itself and its tests use lie in pminternal.h.
//
// The program's windows are written as window procedures of the classic
// shape MRESULT proc(HWND, ULONG msg, MPARAM mp1, MPARAM mp2), over these
// calls, which keep the old platform's names, values and calling shapes
// (values stand in the resource tables and in what the procedures compare,
// so they are fixed). No toolkit type crosses this header.
//
// Coordinates are the old platform's: origin at the lower left, y upwards,
// in pels for windows and in dialog units for dialog templates (which, with
// the dialog font, grow with the screen's width class: see pmres.h).
//
// A HWND is a handle into a table of live windows with a generation count:
// a message posted or sent to a window that has ended is dropped safely.
// Text crosses this layer in code page 437.
//
// The last section holds what this program added to the old platform, each
// with the reason it is there. The resource tables (pmres.h) and the help
// manager's result codes and test control (pmhelp.h) belong to the contract
// too; the modal wait is the window backend's half of the wait hook of the
// process services (platform/system/dos.h).
#pragma once

#include <cstddef>

#include "platform/system/os2def.h"

// ---- message parameters -------------------------------------------------
// The two parameters and the result of a message, and their packing: two
// 16-bit halves, a 32-bit value or a pointer in one pointer-sized word.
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
inline MRESULT MRFROMLONG(ULONG l)
{
    return reinterpret_cast<MRESULT>(static_cast<std::uintptr_t>(l));
}
inline ULONG LONGFROMMR(MRESULT mr)
{
    return static_cast<ULONG>(reinterpret_cast<std::uintptr_t>(mr));
}
inline USHORT SHORT1FROMMR(MRESULT mr)
{
    return LOUSHORT(LONGFROMMR(mr));
}

// Points, rectangles, a queued message, a window's position (SWP_* flags).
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
// The screen as parent and owner, and the top of the z-order.
constexpr HWND HWND_DESKTOP = 1;
constexpr HWND HWND_TOP = 3;

// ---- messages -------------------------------------------------------------
// The messages the program's procedures receive or send, with their
// parameters where the program reads them.
constexpr ULONG WM_CREATE = 0x0001;
constexpr ULONG WM_DESTROY = 0x0002;
constexpr ULONG WM_ACTIVATE = 0x000d; // mp1: TRUE when activated, FALSE when deactivated
constexpr ULONG WM_COMMAND = 0x0020;  // mp1: command id (low 16 bits); mp2: MPFROM2SHORT(CMDSRC_*, fPointer)
constexpr ULONG WM_PAINT = 0x0023;
constexpr ULONG WM_CLOSE = 0x0029;
constexpr ULONG WM_QUIT = 0x002a;
constexpr ULONG WM_CONTROL = 0x0030;     // mp1: MPFROM2SHORT(control id, notification); mp2: control window
constexpr ULONG WM_INITMENU = 0x0031;    // mp1: menu id; mp2: menu window
constexpr ULONG WM_INITDLG = 0x003b;     // mp1: focus window; mp2: creation parameters
constexpr ULONG WM_MINMAXFRAME = 0x0046; // sent to the frame's client on minimise and restore; mp1: PSWP
constexpr ULONG WM_ERASEBACKGROUND = 0x004f;

// The command source the program gives its own WM_COMMAND (SHORT1FROMMP(mp2)).
constexpr USHORT CMDSRC_MENU = 2;

// Dialog results: OK, and Cancel (also what WM_CLOSE ends a dialog with).
constexpr ULONG DID_OK = 1;
constexpr ULONG DID_CANCEL = 2;

// ---- window styles ------------------------------------------------------
// Styles the program's windows and dialog templates carry.
constexpr ULONG WS_VISIBLE = 0x80000000;
constexpr ULONG WS_CLIPSIBLINGS = 0x10000000;
constexpr ULONG WS_SAVEBITS = 0x04000000;
constexpr ULONG WS_GROUP = 0x00010000;
constexpr ULONG WS_TABSTOP = 0x00020000;

// Class style: repaint all of the window when its size changes.
constexpr ULONG CS_SIZEREDRAW = 0x00000004;

// Frame creation flags: the parts WinCreateStdWindow and templates ask for.
constexpr ULONG FCF_TITLEBAR = 0x00000001;
constexpr ULONG FCF_SYSMENU = 0x00000002;
constexpr ULONG FCF_MENU = 0x00000004;
constexpr ULONG FCF_MINBUTTON = 0x00000010;
constexpr ULONG FCF_DLGBORDER = 0x00000100;
constexpr ULONG FCF_TASKLIST = 0x00000800;

// Frame style: the fixed dialog border.
constexpr ULONG FS_DLGBORDER = 0x00000080;

// The id of a frame's system menu (WinWindowFromID).
constexpr ULONG FID_SYSMENU = 0x8002;

// WinQueryWindow: the parent.
constexpr LONG QW_PARENT = 5;

// WinSetWindowPos: what to change.
constexpr ULONG SWP_SIZE = 0x0001;
constexpr ULONG SWP_MOVE = 0x0002;
constexpr ULONG SWP_SHOW = 0x0008;
constexpr ULONG SWP_ACTIVATE = 0x0080;

// WinQuerySysValue: the screen's size in pels.
constexpr LONG SV_CXSCREEN = 20;
constexpr LONG SV_CYSCREEN = 21;

// ---- control classes and styles -------------------------------------------
// The standard controls of dialog templates, their styles, the messages the
// program sends them and the notifications it hears (WM_CONTROL).
// Window class names of the standard controls (as in dialog templates).
extern const PCSZ WC_STATIC;
extern const PCSZ WC_BUTTON;
extern const PCSZ WC_ENTRYFIELD;
extern const PCSZ WC_LISTBOX;

// Static controls: text (aligned by DT_*) or an icon.
constexpr ULONG SS_TEXT = 0x0001;
constexpr ULONG SS_ICON = 0x0003;
constexpr ULONG DT_LEFT = 0x0000;
constexpr ULONG DT_CENTER = 0x0100;
constexpr ULONG DT_RIGHT = 0x0200;
constexpr ULONG DT_VCENTER = 0x0400;

// Entry fields.
constexpr ULONG ES_CENTER = 0x0001;
constexpr ULONG ES_RIGHT = 0x0002;
constexpr ULONG ES_AUTOSCROLL = 0x0004;
constexpr ULONG ES_MARGIN = 0x0008;
constexpr ULONG ES_AUTOTAB = 0x0010;
constexpr ULONG ES_READONLY = 0x0020;
constexpr ULONG EM_SETTEXTLIMIT = 0x0143; // mp1: maximum number of characters

// List boxes: LIT_* place an item or say "none"; LN_ENTER is a double
// click or Enter on an item.
constexpr ULONG LS_MULTIPLESEL = 0x0001;
constexpr ULONG LS_HORZSCROLL = 0x0008;
constexpr ULONG LM_INSERTITEM = 0x0161; // mp1: position or LIT_*; mp2: text. Result: the index
constexpr ULONG LM_SETTOPINDEX = 0x0162;
constexpr ULONG LM_QUERYSELECTION = 0x0165; // result: index or LIT_NONE
constexpr ULONG LM_QUERYITEMTEXT = 0x0168;  // mp1: MPFROM2SHORT(index, buffer size n); mp2: buffer
constexpr SHORT LIT_SORTASCENDING = -2;
constexpr SHORT LIT_SORTDESCENDING = -3;
constexpr SHORT LIT_NONE = -1;
constexpr SHORT LIT_FIRST = -1;
constexpr SHORT LIT_END = -1;
constexpr USHORT LN_ENTER = 5;

// Push buttons.
constexpr ULONG BS_PUSHBUTTON = 0x0000;
constexpr ULONG BS_DEFAULT = 0x0400;

// ---- menus ----------------------------------------------------------------
// The menu messages the program sends to its action bar and system menu,
// item styles and attributes, and the item record they fill.
constexpr ULONG MM_INSERTITEM = 0x0180; // mp1: MENUITEM *; mp2: text. Result: position or -1
constexpr ULONG MM_DELETEITEM = 0x0181; // mp1: MPFROM2SHORT(id, fIncludeSubmenus)
constexpr ULONG MM_QUERYITEM = 0x0182;  // mp1: MPFROM2SHORT(id, fIncludeSubmenus); mp2: MENUITEM *
constexpr ULONG MM_QUERYITEMCOUNT = 0x0184;
constexpr ULONG MM_QUERYITEMTEXT = 0x018b;      // mp1: MPFROM2SHORT(id, buffer size); mp2: buffer
constexpr ULONG MM_ITEMIDFROMPOSITION = 0x0190; // mp1: position. Result: id or MIT_ERROR
constexpr ULONG MM_QUERYITEMATTR = 0x0191; // mp1: MPFROM2SHORT(id, fIncludeSubmenus); mp2: attribute mask
constexpr SHORT MIT_END = -1;
constexpr USHORT MIS_TEXT = 0x0001;
constexpr USHORT MIS_SEPARATOR = 0x0004;
constexpr USHORT MIS_SUBMENU = 0x0010;
constexpr USHORT MIA_DISABLED = 0x4000;

struct MENUITEM {
    SHORT iPosition;
    USHORT afStyle;
    USHORT afAttribute;
    USHORT id;
    HWND hwndSubMenu;
    ULONG hItem;
};

// System menu items the program reads or places its own items by.
constexpr USHORT SC_MOVE = 0x8001;
constexpr USHORT SC_CLOSE = 0x8004;
constexpr USHORT SC_SYSMENU = 0x8007;     // the system menu's own pull-down item
constexpr USHORT SC_TASKMANAGER = 0x8011; // "Window list"

// ---- pointers, alarms, message boxes --------------------------------------
// The arrow and wait pointers, the error alarm, and the one message box the
// program shows (OK, error icon).
constexpr LONG SPTR_ARROW = 1;
constexpr LONG SPTR_WAIT = 3;
constexpr ULONG WA_ERROR = 2;
constexpr ULONG MB_OK = 0x0000;
constexpr ULONG MB_ERROR = 0x0040;
constexpr ULONG MBID_OK = 1;

// ---- anchor block, queue, classes, windows --------------------------------
// Starting and ending the window system; making, finding, placing and
// naming windows.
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
HWND WinQueryWindow(HWND hwnd, LONG cmd);
HWND WinWindowFromID(HWND hwndParent, ULONG id);
USHORT WinQueryWindowUShort(HWND hwnd, LONG index); // QWS_ID: the window's id
constexpr LONG QWS_ID = -1;
LONG WinQuerySysValue(HWND hwndDesktop, LONG iSysValue);
BOOL WinQueryWindowPos(HWND hwnd, PSWP pswp);
BOOL WinSetWindowPos(HWND hwnd, HWND hwndInsertBehind, LONG x, LONG y, LONG cx, LONG cy, ULONG fl);
// The shell's default position for a new task window (0 on success).
ULONG WinQueryTaskSizePos(HAB hab, ULONG ulReserved, PSWP pswp);
BOOL WinIsWindowVisible(HWND hwnd);
BOOL WinSetFocus(HWND hwndDesktop, HWND hwndFocus);
BOOL WinInvalidateRegion(HWND hwnd, HRGN hrgn, BOOL fIncludeChildren);

// ---- message delivery ---------------------------------------------------------
// Sending (a call, answered at once), posting (queued), and the loop.
MRESULT WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
BOOL WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// Waits for the next message (posted messages and the desktop's input);
// FALSE when it is WM_QUIT.
BOOL WinGetMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, ULONG msgFilterFirst, ULONG msgFilterLast);
MRESULT WinDispatchMsg(HAB hab, PQMSG pqmsg);
MRESULT WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// ---- dialogs ----------------------------------------------------------------
// Modal dialogs from the program's templates, and their controls by id.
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

// ---- pointers, alarms, message boxes, texts ------------------------------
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
// Painting a window: its colours, mix modes, bitmaps and text.
constexpr LONG CLR_BACKGROUND = 0;
constexpr LONG CLR_NEUTRAL = 7;
constexpr LONG BM_LEAVEALONE = 5;
constexpr ULONG DBM_NORMAL = 0x0000;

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
// A help instance over the help library, shown for the program's frames
// (F1) and on HM_DISPLAY_HELP.
constexpr ULONG HM_DISPLAY_HELP = 0x0222;       // mp1: panel id; mp2: HM_RESOURCEID. Result 0 when shown
constexpr ULONG HM_SET_COVERPAGE_SIZE = 0x0233; // mp1: PRECTL
constexpr ULONG HM_RESOURCEID = 0;
constexpr ULONG HM_PANELNAME = 1;
constexpr ULONG CMIC_HIDE_PANEL_ID = 0;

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

// ---- this program's additions to the old platform ----------------------------
// Each has a reason the old platform's calls could not serve.

// Filling a list box of a million round lines one LM_INSERTITEM at a time
// copies every line and takes seconds; LM_INSERTITEMBLOCK hands the list box
// all the lines at once in one block of memory it keeps.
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

// A list box whose rows are given on demand: the list holds no text, only
// a source that tells how many rows there are and writes a row's text when
// it is painted, read by a screen reader or asked for (LM_QUERYITEMTEXT,
// LM_QUERYITEMTEXTLENGTH). A list of a million rounds then formats the
// twenty it shows, not a million lines. Selection, scrolling and the keys
// work as in any list box. Inserting, deleting or changing an item of such
// a list first turns it into an ordinary list of the same texts;
// LM_DELETEALL drops the source.
class LBOXROWS
{
  public:
    virtual ~LBOXROWS() = default;
    // The number of rows; it does not change while the list box has them.
    virtual ULONG Count() const = 0;
    // The longest row's length in bytes, without its NUL.
    virtual std::size_t MaxLength() const = 0;
    // Row `row`'s text written at `out` (room for MaxLength() bytes; no NUL
    // is added): its length.
    virtual std::size_t Text(ULONG row, char *out) const = 0;
    // The row whose text is the longest (for the horizontal scroll range).
    virtual ULONG Longest() const = 0;
};
// mp1: 0; mp2: a std::unique_ptr<LBOXROWS> *, taken over and left empty.
// The list's items are replaced by the source's rows, nothing selected, the
// first row at the top. Result: the number of rows.
constexpr ULONG LM_SETROWSOURCE = 0x0171;

// The old platform had no screen readers: what one tells of a window
// besides its title and contents (its accessible description), such as a
// state that is only painted. A frame's client tells the same, and for a
// frame the text is also its status bar, whose changes are announced.
BOOL PmSetWindowDescription(HWND hwnd, PCSZ pszText);

// Started from a terminal with no display to open (a remote shell, a text
// console), the old platform's programs never ran; here the toolkit would
// abort the process. The program asks first, and says what is wrong: TRUE
// when the windows have a display to appear on (or a platform the user
// named that needs none); FALSE otherwise, with one line saying why in
// pszWhy (cbWhy bytes). Opens no window; call it before WinInitialize.
BOOL PmQueryDisplay(PSZ pszWhy, ULONG cbWhy);

// The wait pointer while a scope lasts, the arrow again at its end: a long
// computation shows it without pairing two WinSetPointer calls by hand.
class PmWaitPointer
{
  public:
    PmWaitPointer();
    ~PmWaitPointer();
    PmWaitPointer(const PmWaitPointer &) = delete;
    PmWaitPointer &operator=(const PmWaitPointer &) = delete;
};
