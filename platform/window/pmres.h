// The program's resources as data: menus, dialog templates, string and
// message tables, help tables, bitmaps and icons.
//
// resources/ fills one ResourceCatalogue; the program hands it to the
// platform once, before WinInitialize, with WinSetProgramResources. Every
// later load "from the program file" (module handle 0) looks here.
#pragma once

#include <cstddef>

#include "platform/system/os2def.h"

struct MenuItemTemplate {
    USHORT id;
    PCSZ text;                       // "~" marks the mnemonic; null for a separator
    USHORT afStyle;                  // MIS_*
    USHORT afAttribute;              // MIA_*
    const MenuItemTemplate *submenu; // for MIS_SUBMENU: its items
    std::size_t submenuCount;
};

struct MenuTemplate {
    ULONG id;
    const MenuItemTemplate *items;
    std::size_t count;
};

// One control of a dialog template. Positions and sizes are dialog units,
// the lower-left corner from the dialog's lower-left corner.
struct DlgItemTemplate {
    PCSZ windowClass; // WC_STATIC, WC_ENTRYFIELD, WC_LISTBOX, WC_BUTTON
    ULONG id;
    PCSZ text;   // code page 437; for SS_ICON "#99" names icon 99
    ULONG style; // WS_*, and the class's own styles (SS_, ES_, LS_, BS_, DT_)
    SHORT x, y, cx, cy;
    PCSZ fontNameSize; // PP_FONTNAMESIZE ("2.System VIO"), or null
};

struct DlgTemplate {
    ULONG id;
    PCSZ title;       // shown only with FCF_TITLEBAR
    ULONG frameFlags; // FCF_TITLEBAR | FCF_SYSMENU, or 0
    ULONG style;      // WS_VISIBLE | WS_CLIPSIBLINGS | WS_SAVEBITS | FS_DLGBORDER
    SHORT x, y, cx, cy;
    const DlgItemTemplate *items; // in tab order
    std::size_t count;
};

struct StringTemplate {
    ULONG id;
    PCSZ text;
};

// A help table in the platform's word form (16-bit little-endian words).
struct HelpTableTemplate {
    ULONG id;
    const USHORT *words;
    std::size_t count;
};

// A bitmap or icon as the bytes of a Windows BMP (icons: an ICO) file.
struct ImageTemplate {
    ULONG id;
    const unsigned char *bytes;
    std::size_t size;
};

struct ResourceCatalogue {
    const MenuTemplate *menus;
    std::size_t menuCount;
    const DlgTemplate *dialogs;
    std::size_t dialogCount;
    const StringTemplate *strings;
    std::size_t stringCount;
    const StringTemplate *messages;
    std::size_t messageCount;
    const HelpTableTemplate *helpTables;
    std::size_t helpTableCount;
    const ImageTemplate *bitmaps;
    std::size_t bitmapCount;
    const ImageTemplate *icons;
    std::size_t iconCount;
};

// The size in pels of one dialog unit on a screen `screenWidth` pels wide:
// three width classes (below 800, below 1024, wider), so dialogs and their
// font grow with the screen. Every backend places templates by it.
struct DialogUnits {
    double x, y;
};
DialogUnits DialogUnitsFor(LONG screenWidth);

void WinSetProgramResources(const ResourceCatalogue *catalogue);
const ResourceCatalogue *WinQueryProgramResources();

// Look-ups, null when the catalogue lacks the id.
const MenuTemplate *WinFindMenuTemplate(ULONG id);
const DlgTemplate *WinFindDlgTemplate(ULONG id);
const HelpTableTemplate *WinFindHelpTable(ULONG id);
const ImageTemplate *WinFindBitmap(ULONG id);
const ImageTemplate *WinFindIcon(ULONG id);
