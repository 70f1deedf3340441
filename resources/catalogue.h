// The program's resource catalogue: the action bar, every dialog template,
// the string and message tables, the help tables, the picture and the icon,
// all as constant data.
//
// Start-up hands ProgramResources() to the platform once, with
// WinSetProgramResources, before the first window is made; every later load
// "from the program file" (module handle 0) finds its resource there by id.
// Texts are code page 437 bytes, kept exactly as the program shows them
// (including the spellings "choosen" and "chossen").
#pragma once

#include "platform/window/pmres.h"

// The whole catalogue, the same object on every call.
const ResourceCatalogue &ProgramResources();

// ---- menus ------------------------------------------------------------------
constexpr ULONG ID_ACTIONBAR = 98; // menu 98, also the main frame's id

// ---- string table -------------------------------------------------------------
constexpr ULONG IDS_HELP_LIBRARY = 104; // "GOLF.HLP"
constexpr ULONG IDS_HELP_TITLE = 105;   // "Tallivar"

// ---- message table ------------------------------------------------------------
constexpr ULONG IDMSG_STRING_LOAD_FAILED = 9513;
constexpr ULONG IDMSG_HELP_LOAD_FAILED = 9514;
constexpr ULONG IDMSG_HELP_DISPLAY_FAILED = 9515;

// ---- help tables ----------------------------------------------------------------
constexpr ULONG IDH_HELP_TABLE = 1000;
constexpr ULONG IDH_HELP_SUBTABLE = 2000;
// Panels of the help library.
constexpr USHORT IDP_USING_TALLIVAR = 1;
constexpr USHORT IDP_EXTENDED_HELP = 2100;

// ---- pictures -------------------------------------------------------------------
constexpr ULONG IDB_PICTURE = 9050; // 630 x 420, one bit per pel
constexpr ULONG IDI_PROGRAM = 99;   // 64 x 64, 16 colours
// The icon's hot spot: its centre. (The icon file format has no field for
// it; nothing on this platform points with the icon.)
constexpr LONG ICON_HOTSPOT_X = 32;
constexpr LONG ICON_HOTSPOT_Y = 32;

// ---- dialog templates ------------------------------------------------------------
constexpr ULONG DLG_GOLFER_CHOOSE = 303;
constexpr ULONG DLG_GOLFER_DELETE = 321;
constexpr ULONG DLG_GOLFER_ADDITION = 800;
constexpr ULONG DLG_COURSE_CHOOSE = 402;
constexpr ULONG DLG_COURSE_DELETE = 403;
constexpr ULONG DLG_COURSE_ADDITION = 3000;
constexpr ULONG DLG_ROUND_ADDITION = 4000;
constexpr ULONG DLG_ROUNDS_LIST_SMALL = 502;  // screens narrower than 800 pels
constexpr ULONG DLG_ROUNDS_LIST_MEDIUM = 505; // 800 to 1023 pels
constexpr ULONG DLG_ROUNDS_LIST_LARGE = 508;  // 1024 pels and wider
constexpr ULONG DLG_ROUND_SELECTION_SMALL = 503;
constexpr ULONG DLG_ROUND_SELECTION_MEDIUM = 507;
constexpr ULONG DLG_ROUND_SELECTION_LARGE = 509;
constexpr ULONG DLG_STATISTICS = 8350;
constexpr ULONG DLG_ABOUT = 8000;
constexpr ULONG DLG_NOTICE_GOLFER_AND_COURSE = 4500;
constexpr ULONG DLG_NOTICE_GOLFER = 605;
constexpr ULONG DLG_NOTICE_COURSE = 608;
constexpr ULONG DLG_NOTICE_NOT_ENOUGH_ROUNDS = 8300;
