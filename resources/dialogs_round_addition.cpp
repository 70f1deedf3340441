// Round Addition (4000): the score of each of the 18 holes and the date
// played. Controls are listed in tab order: holes 1 to 18, then the date,
// then OK and Cancel. Each score field takes one key stroke and then passes
// the focus on, so a round is typed as 18 digits in a row.
#include "resources/templates.h"

namespace
{

constexpr ULONG HOLE_FIELD = WS_VISIBLE | WS_TABSTOP | ES_CENTER | ES_AUTOSCROLL | ES_MARGIN | ES_AUTOTAB;
// The date keeps the focus when full: the user goes on with Tab or Enter.
constexpr ULONG DATE_FIELD = WS_VISIBLE | WS_TABSTOP | ES_CENTER | ES_AUTOSCROLL | ES_MARGIN;

const DlgItemTemplate roundAdditionItems[] = {
    {WC_STATIC, 4001, "Enter the score for each hole below", STATIC_CENTRED, 10, 120, 260, 8, nullptr},
    // Hole k of a row: its number at x = 10 + 30 (k - 1), 20 wide so that it
    // stands centred over its field at x = 12 + 30 (k - 1), 16 wide. The
    // number of hole 18 has the id 4020, not 4019.
    {WC_STATIC, 4002, "1", STATIC_CENTRED, 10, 100, 20, 8, nullptr},
    {WC_ENTRYFIELD, ID_ROUND_HOLE_FIRST, "", HOLE_FIELD, 12, 82, 16, 8, nullptr},
    {WC_STATIC, 4003, "2", STATIC_CENTRED, 40, 100, 20, 8, nullptr},
    {WC_ENTRYFIELD, ID_ROUND_HOLE_FIRST + 1, "", HOLE_FIELD, 42, 82, 16, 8, nullptr},
    {WC_STATIC, 4004, "3", STATIC_CENTRED, 70, 100, 20, 8, nullptr},
    {WC_ENTRYFIELD, ID_ROUND_HOLE_FIRST + 2, "", HOLE_FIELD, 72, 82, 16, 8, nullptr},
    {WC_STATIC, 4005, "4", STATIC_CENTRED, 100, 100, 20, 8, nullptr},
    {WC_ENTRYFIELD, ID_ROUND_HOLE_FIRST + 3, "", HOLE_FIELD, 102, 82, 16, 8, nullptr},
    {WC_STATIC, 4006, "5", STATIC_CENTRED, 130, 100, 20, 8, nullptr},
    {WC_ENTRYFIELD, ID_ROUND_HOLE_FIRST + 4, "", HOLE_FIELD, 132, 82, 16, 8, nullptr},
    {WC_STATIC, 4007, "6", STATIC_CENTRED, 160, 100, 20, 8, nullptr},
    {WC_ENTRYFIELD, ID_ROUND_HOLE_FIRST + 5, "", HOLE_FIELD, 162, 82, 16, 8, nullptr},
    {WC_STATIC, 4008, "7", STATIC_CENTRED, 190, 100, 20, 8, nullptr},
    {WC_ENTRYFIELD, ID_ROUND_HOLE_FIRST + 6, "", HOLE_FIELD, 192, 82, 16, 8, nullptr},
    {WC_STATIC, 4009, "8", STATIC_CENTRED, 220, 100, 20, 8, nullptr},
    {WC_ENTRYFIELD, ID_ROUND_HOLE_FIRST + 7, "", HOLE_FIELD, 222, 82, 16, 8, nullptr},
    {WC_STATIC, 4010, "9", STATIC_CENTRED, 250, 100, 20, 8, nullptr},
    {WC_ENTRYFIELD, ID_ROUND_HOLE_FIRST + 8, "", HOLE_FIELD, 252, 82, 16, 8, nullptr},
    {WC_STATIC, 4011, "10", STATIC_CENTRED, 10, 60, 20, 8, nullptr},
    {WC_ENTRYFIELD, ID_ROUND_HOLE_FIRST + 9, "", HOLE_FIELD, 12, 42, 16, 8, nullptr},
    {WC_STATIC, 4012, "11", STATIC_CENTRED, 40, 60, 20, 8, nullptr},
    {WC_ENTRYFIELD, ID_ROUND_HOLE_FIRST + 10, "", HOLE_FIELD, 42, 42, 16, 8, nullptr},
    {WC_STATIC, 4013, "12", STATIC_CENTRED, 70, 60, 20, 8, nullptr},
    {WC_ENTRYFIELD, ID_ROUND_HOLE_FIRST + 11, "", HOLE_FIELD, 72, 42, 16, 8, nullptr},
    {WC_STATIC, 4014, "13", STATIC_CENTRED, 100, 60, 20, 8, nullptr},
    {WC_ENTRYFIELD, ID_ROUND_HOLE_FIRST + 12, "", HOLE_FIELD, 102, 42, 16, 8, nullptr},
    {WC_STATIC, 4015, "14", STATIC_CENTRED, 130, 60, 20, 8, nullptr},
    {WC_ENTRYFIELD, ID_ROUND_HOLE_FIRST + 13, "", HOLE_FIELD, 132, 42, 16, 8, nullptr},
    {WC_STATIC, 4016, "15", STATIC_CENTRED, 160, 60, 20, 8, nullptr},
    {WC_ENTRYFIELD, ID_ROUND_HOLE_FIRST + 14, "", HOLE_FIELD, 162, 42, 16, 8, nullptr},
    {WC_STATIC, 4017, "16", STATIC_CENTRED, 190, 60, 20, 8, nullptr},
    {WC_ENTRYFIELD, ID_ROUND_HOLE_FIRST + 15, "", HOLE_FIELD, 192, 42, 16, 8, nullptr},
    {WC_STATIC, 4018, "17", STATIC_CENTRED, 220, 60, 20, 8, nullptr},
    {WC_ENTRYFIELD, ID_ROUND_HOLE_FIRST + 16, "", HOLE_FIELD, 222, 42, 16, 8, nullptr},
    {WC_STATIC, 4020, "18", STATIC_CENTRED, 250, 60, 20, 8, nullptr},
    {WC_ENTRYFIELD, ID_ROUND_HOLE_FIRST + 17, "", HOLE_FIELD, 252, 42, 16, 8, nullptr},
    {WC_STATIC, 102, "Date played", STATIC_LEFT, 10, 12, 57, 8, nullptr},
    {WC_ENTRYFIELD, ID_ROUND_DATE, "", DATE_FIELD, 78, 13, 45, 8, nullptr},
    {WC_BUTTON, 1, "OK", BUTTON, 177, 10, 43, 20, nullptr},
    {WC_BUTTON, 2, "Cancel", BUTTON_DEFAULT, 227, 10, 43, 20, nullptr},
};

} // namespace

const DlgTemplate roundAdditionTemplate = {
    DLG_ROUND_ADDITION,
    "Round Addition",
    DIALOG_TITLED,
    DIALOG_FRAME_STYLE,
    0,
    0,
    280,
    140,
    roundAdditionItems,
    CountOf(roundAdditionItems),
};
