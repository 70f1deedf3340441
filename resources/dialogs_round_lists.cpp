// The rounds lists: Rounds List (502, 505, 508) and Round Selection (503,
// 507, 509). The three variants of each are one dialog; the main window
// picks the variant by the screen's width, and wider screens get a larger
// list font ("N.System VIO": the system monospace font, N growing with the
// size) so that the long round lines stay readable. Apart from the font the
// variants differ by a unit or two in where the small controls stand.
#include "resources/templates.h"

namespace
{

constexpr PCSZ SMALL_FONT = "2.System VIO";
constexpr PCSZ MEDIUM_FONT = "3.System VIO";
constexpr PCSZ LARGE_FONT = "5.System VIO";

// Rounds List only shows: its list takes no part in tabbing, so the focus
// rests on Cancel. Round Selection's list is where the user works.
constexpr ULONG SHOW_LIST = WS_VISIBLE | LS_HORZSCROLL;
constexpr ULONG PICK_LIST = WS_VISIBLE | WS_TABSTOP | LS_HORZSCROLL;
constexpr ULONG COUNT_LABEL = WS_VISIBLE | WS_GROUP | SS_TEXT | DT_RIGHT | DT_VCENTER;
constexpr ULONG COUNT_FIELD = WS_VISIBLE | ES_READONLY | ES_CENTER | ES_MARGIN | ES_AUTOSCROLL;

const DlgItemTemplate roundsListSmallItems[] = {
    {WC_LISTBOX, ID_ROUNDS_LIST, "", SHOW_LIST, 8, 27, 374, 90, SMALL_FONT},
    {WC_STATIC, 101, "Round count =", COUNT_LABEL, 270, 9, 65, 8, nullptr},
    {WC_ENTRYFIELD, ID_ROUNDS_COUNT, "0", COUNT_FIELD, 345, 8, 36, 12, nullptr},
    {WC_BUTTON, 2, "Cancel", BUTTON_DEFAULT, 6, 4, 43, 20, nullptr},
};

const DlgItemTemplate roundsListMediumItems[] = {
    {WC_LISTBOX, ID_ROUNDS_LIST, "", SHOW_LIST, 8, 27, 374, 90, MEDIUM_FONT},
    {WC_STATIC, 101, "Round Count =", COUNT_LABEL, 268, 9, 66, 8, nullptr},
    {WC_ENTRYFIELD, ID_ROUNDS_COUNT, "0", COUNT_FIELD, 344, 8, 36, 12, nullptr},
    {WC_BUTTON, 2, "Cancel", BUTTON_DEFAULT, 6, 3, 43, 20, nullptr},
};

const DlgItemTemplate roundsListLargeItems[] = {
    {WC_LISTBOX, ID_ROUNDS_LIST, "", SHOW_LIST, 8, 27, 374, 90, LARGE_FONT},
    {WC_STATIC, 101, "Round Count =", COUNT_LABEL, 269, 10, 65, 8, nullptr},
    {WC_ENTRYFIELD, ID_ROUNDS_COUNT, "0", COUNT_FIELD, 344, 9, 36, 12, nullptr},
    {WC_BUTTON, 2, "Cancel", BUTTON_DEFAULT, 6, 3, 43, 20, nullptr},
};

const DlgItemTemplate roundSelectionSmallItems[] = {
    {WC_LISTBOX, ID_ROUND_SELECTION_LIST, "", PICK_LIST, 8, 29, 374, 90, SMALL_FONT},
    {WC_BUTTON, 1, "OK", BUTTON, 6, 6, 43, 20, nullptr},
    {WC_BUTTON, 2, "Cancel", BUTTON_DEFAULT, 59, 6, 43, 20, nullptr},
};

const DlgItemTemplate roundSelectionMediumItems[] = {
    {WC_LISTBOX, ID_ROUND_SELECTION_LIST, "", PICK_LIST, 8, 29, 374, 90, MEDIUM_FONT},
    {WC_BUTTON, 1, "OK", BUTTON, 7, 4, 43, 20, nullptr},
    {WC_BUTTON, 2, "Cancel", BUTTON_DEFAULT, 56, 4, 43, 20, nullptr},
};

const DlgItemTemplate roundSelectionLargeItems[] = {
    {WC_LISTBOX, ID_ROUND_SELECTION_LIST, "", PICK_LIST, 8, 29, 374, 90, LARGE_FONT},
    {WC_BUTTON, 1, "OK", BUTTON, 6, 6, 43, 20, nullptr},
    {WC_BUTTON, 2, "Cancel", BUTTON_DEFAULT, 59, 6, 43, 20, nullptr},
};

} // namespace

const DlgTemplate roundsListSmallTemplate = {
    DLG_ROUNDS_LIST_SMALL,
    "Rounds List",
    DIALOG_TITLED,
    DIALOG_FRAME_STYLE,
    0,
    0,
    390,
    127,
    roundsListSmallItems,
    CountOf(roundsListSmallItems),
};

const DlgTemplate roundsListMediumTemplate = {
    DLG_ROUNDS_LIST_MEDIUM,
    "Rounds List",
    DIALOG_TITLED,
    DIALOG_FRAME_STYLE,
    0,
    0,
    390,
    127,
    roundsListMediumItems,
    CountOf(roundsListMediumItems),
};

const DlgTemplate roundsListLargeTemplate = {
    DLG_ROUNDS_LIST_LARGE,
    "Rounds List",
    DIALOG_TITLED,
    DIALOG_FRAME_STYLE,
    0,
    0,
    390,
    127,
    roundsListLargeItems,
    CountOf(roundsListLargeItems),
};

const DlgTemplate roundSelectionSmallTemplate = {
    DLG_ROUND_SELECTION_SMALL,
    "Round Selection",
    DIALOG_TITLED,
    DIALOG_FRAME_STYLE,
    0,
    0,
    390,
    129,
    roundSelectionSmallItems,
    CountOf(roundSelectionSmallItems),
};

const DlgTemplate roundSelectionMediumTemplate = {
    DLG_ROUND_SELECTION_MEDIUM,
    "Round Selection",
    DIALOG_TITLED,
    DIALOG_FRAME_STYLE,
    0,
    0,
    390,
    129,
    roundSelectionMediumItems,
    CountOf(roundSelectionMediumItems),
};

const DlgTemplate roundSelectionLargeTemplate = {
    DLG_ROUND_SELECTION_LARGE,
    "Round Selection",
    DIALOG_TITLED,
    DIALOG_FRAME_STYLE,
    0,
    0,
    390,
    129,
    roundSelectionLargeItems,
    CountOf(roundSelectionLargeItems),
};
