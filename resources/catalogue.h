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

// The action bar's pull-downs.
constexpr USHORT MENU_GOLFER = 300;
constexpr USHORT MENU_COURSE = 400;
constexpr USHORT MENU_ROUNDS = 500;
constexpr USHORT MENU_PRINT = 600;

// The commands of menu 98, which the main window dispatches on, and the
// About item the main window adds to its system menu.
enum : USHORT {
    CMD_ABOUT = 10,
    CMD_GOLFER_ADD = 301,
    CMD_GOLFER_CHOOSE = 303,
    CMD_GOLFER_CLEAR = 306,
    CMD_GOLFER_DELETE = 321,
    CMD_COURSE_ADD = 3000,
    CMD_COURSE_CHOOSE = 402,
    CMD_COURSE_DELETE = 403,
    CMD_COURSE_CLEAR = 3063,
    CMD_ROUNDS_ADD = 501,
    CMD_ROUNDS_LIST = 502,
    CMD_ROUNDS_DELETE = 503,
    CMD_PRINT_ALL = 603,
    CMD_PRINT_GOLFER_COURSE = 604,
    CMD_PRINT_GOLFER = 601,
    CMD_PRINT_COURSE = 602,
    CMD_PRINT_ROUND = 609,
    CMD_HANDICAP = 8200,
    CMD_CLEAR = 3013,
    CMD_QUIT = 1000,
    CMD_HELP = 8100,
};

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

// ---- dialog controls -------------------------------------------------------------
// The controls a dialog procedure reads or fills; labels keep their ids in
// the templates alone.

// Golfer Addition, Choose and Delete.
constexpr ULONG ID_GOLFER_FIRST_NAME = 801;
constexpr ULONG ID_GOLFER_LAST_NAME = 802;
constexpr ULONG ID_GOLFER_CHOOSE_LIST = 302;
constexpr ULONG ID_GOLFER_DELETE_LIST = 320;

// Course Addition, Choose and Delete.
constexpr ULONG ID_COURSE_NAME = 3002;
constexpr ULONG ID_COURSE_RATING = 3004;
constexpr ULONG ID_COURSE_SLOPE = 3006;
constexpr ULONG ID_COURSE_LENGTH = 3008;
constexpr ULONG ID_COURSE_PAR_FIRST = 3028; // hole h has 3028 + (h - 1)
constexpr ULONG ID_COURSE_CHOOSE_LIST = 3062;
constexpr ULONG ID_COURSE_DELETE_LIST = 3010;

// Round Addition.
constexpr ULONG ID_ROUND_HOLE_FIRST = 4021; // holes 1 to 18 are 4021 to 4038
constexpr ULONG ID_ROUND_HOLE_LAST = 4038;
constexpr ULONG ID_ROUND_DATE = 4039;

// Rounds List (502, 505, 508) and Round Selection (503, 507, 509).
constexpr ULONG ID_ROUNDS_LIST = 6001;
constexpr ULONG ID_ROUNDS_COUNT = 8359;
constexpr ULONG ID_ROUND_SELECTION_LIST = 6003;

// The figures of the statistics dialog (8350).
constexpr ULONG ID_ALL_ROUNDS_HANDICAP = 8360;
constexpr ULONG ID_LAST_FIVE_HANDICAP = 8361;
constexpr ULONG ID_COURSE_HANDICAP = 8362;
constexpr ULONG ID_AVERAGE_SCORE = 8664;
constexpr ULONG ID_COURSE_AVERAGE_SCORE = 8665;
constexpr ULONG ID_LAST_FIVE_AVERAGE_SCORE = 8666;
constexpr ULONG ID_COURSE_LAST_FIVE_AVERAGE_SCORE = 8667;
constexpr ULONG ID_COURSE_LAST_FIVE_HANDICAP = 8668;
constexpr ULONG ID_PAR_PERCENTAGE = 8650;
constexpr ULONG ID_BOGEY_PERCENTAGE = 8651;
constexpr ULONG ID_BIRDIE_PERCENTAGE = 8652;
constexpr ULONG ID_ROUNDS_PLAYED = 8358;
constexpr ULONG ID_EIGHTEEN_HOLE_ROUNDS = 8357;
constexpr ULONG ID_AVERAGE_STROKES_PER_HOLE = 8669;
constexpr ULONG ID_AVERAGE_STROKES_PAR3 = 8670;
constexpr ULONG ID_AVERAGE_STROKES_PAR4 = 8671;
constexpr ULONG ID_AVERAGE_STROKES_PAR5 = 8672;
constexpr ULONG ID_QRA_HANDICAP = 8673;
