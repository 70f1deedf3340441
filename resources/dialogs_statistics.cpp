// The statistics dialog (8350): eighteen figures of the chosen golfer, each
// a read-only field beside its centred label, in two columns, and an OK
// button. No title bar; the window text is never seen.
#include "resources/templates.h"

namespace
{

// Shown, not typed: the fields take no part in tabbing, so the focus rests
// on OK and Enter or Escape closes the dialog.
constexpr ULONG FIGURE = WS_VISIBLE | ES_READONLY | ES_CENTER | ES_MARGIN | ES_AUTOSCROLL;

// Each label is followed by its field, and y counts upward, so a column starts at y = 141 and
// steps down about 13 units a row to 36, just clear of the OK button's top at 5 + 20 = 25. Labels
// are centred near x = 83 on the left and 272 on the right: the widest left one starts at 14, is
// 138 wide and ends at 152, short of the fields at 159. The field ids do not follow the rows
// (birdie, par, bogey are 8652, 8650, 8651), so fill each figure by its constant, not by counting.
// A field shows "0" until it is filled.
const DlgItemTemplate statisticsItems[] = {
    // Left column: scores and handicaps.
    {WC_STATIC, 611, "Average Score =", STATIC_CENTRED, 45, 141, 76, 8, nullptr},
    {WC_ENTRYFIELD, ID_AVERAGE_SCORE, "0", FIGURE, 159, 141, 36, 9, nullptr},
    {WC_STATIC, 616, "Last 5 Average Score =", STATIC_CENTRED, 30, 128, 106, 8, nullptr},
    {WC_ENTRYFIELD, ID_LAST_FIVE_AVERAGE_SCORE, "0", FIGURE, 159, 128, 36, 9, nullptr},
    {WC_STATIC, 612, "Course Average Score =", STATIC_CENTRED, 29, 115, 108, 8, nullptr},
    {WC_ENTRYFIELD, ID_COURSE_AVERAGE_SCORE, "0", FIGURE, 159, 115, 36, 9, nullptr},
    {WC_STATIC, 617, "Course Last 5 Average Score =", STATIC_CENTRED, 14, 102, 138, 8, nullptr},
    {WC_ENTRYFIELD, ID_COURSE_LAST_FIVE_AVERAGE_SCORE, "0", FIGURE, 159, 101, 36, 10, nullptr},
    {WC_STATIC, 607, "All Rounds Handicap = ", STATIC_CENTRED, 33, 88, 100, 8, nullptr},
    {WC_ENTRYFIELD, ID_ALL_ROUNDS_HANDICAP, "0", FIGURE, 159, 87, 36, 10, nullptr},
    {WC_STATIC, 606, "Last 5 Handicap = ", STATIC_CENTRED, 41, 75, 84, 8, nullptr},
    {WC_ENTRYFIELD, ID_LAST_FIVE_HANDICAP, "0", FIGURE, 159, 74, 36, 10, nullptr},
    {WC_STATIC, 608, "Course Handicap = ", STATIC_CENTRED, 41, 63, 84, 7, nullptr},
    {WC_ENTRYFIELD, ID_COURSE_HANDICAP, "0", FIGURE, 159, 61, 36, 10, nullptr},
    {WC_STATIC, 618, "Course Last 5 Handicap = ", STATIC_CENTRED, 27, 50, 112, 7, nullptr},
    {WC_ENTRYFIELD, ID_COURSE_LAST_FIVE_HANDICAP, "0", FIGURE, 159, 49, 36, 9, nullptr},
    {WC_STATIC, 623, "USGA (QRA) Handicap = ", STATIC_CENTRED, 25, 37, 112, 7, nullptr},
    {WC_ENTRYFIELD, ID_QRA_HANDICAP, "0", FIGURE, 159, 36, 36, 9, nullptr},
    // Right column: holes and rounds.
    {WC_STATIC, 615, "All Rounds Birdie Percentage =", STATIC_CENTRED, 205, 141, 135, 8, nullptr},
    {WC_ENTRYFIELD, ID_BIRDIE_PERCENTAGE, "0", FIGURE, 348, 141, 36, 9, nullptr},
    {WC_STATIC, 614, "All Rounds Par Percentage =", STATIC_CENTRED, 210, 128, 125, 8, nullptr},
    {WC_ENTRYFIELD, ID_PAR_PERCENTAGE, "0", FIGURE, 348, 128, 36, 9, nullptr},
    {WC_STATIC, 613, "All Rounds Bogey Percentage =", STATIC_CENTRED, 206, 115, 133, 8, nullptr},
    {WC_ENTRYFIELD, ID_BOGEY_PERCENTAGE, "0", FIGURE, 348, 115, 36, 9, nullptr},
    {WC_STATIC, 619, "Average Strokes Per Hole =", STATIC_CENTRED, 212, 102, 121, 8, nullptr},
    {WC_ENTRYFIELD, ID_AVERAGE_STROKES_PER_HOLE, "0", FIGURE, 348, 102, 36, 9, nullptr},
    {WC_STATIC, 620, "Average Strokes Par 3's =", STATIC_CENTRED, 212, 88, 121, 8, nullptr},
    {WC_ENTRYFIELD, ID_AVERAGE_STROKES_PAR3, "0", FIGURE, 348, 88, 36, 9, nullptr},
    {WC_STATIC, 621, "Average Strokes Par 4's =", STATIC_CENTRED, 212, 75, 121, 8, nullptr},
    {WC_ENTRYFIELD, ID_AVERAGE_STROKES_PAR4, "0", FIGURE, 348, 75, 36, 9, nullptr},
    {WC_STATIC, 622, "Average Strokes Par 5's =", STATIC_CENTRED, 212, 62, 121, 8, nullptr},
    {WC_ENTRYFIELD, ID_AVERAGE_STROKES_PAR5, "0", FIGURE, 348, 62, 36, 9, nullptr},
    {WC_STATIC, 609, "Rounds Played = ", STATIC_CENTRED, 233, 49, 78, 8, nullptr},
    {WC_ENTRYFIELD, ID_ROUNDS_PLAYED, "0", FIGURE, 348, 49, 36, 9, nullptr},
    {WC_STATIC, 610, "18 Hole Rounds =", STATIC_CENTRED, 234, 36, 76, 8, nullptr},
    {WC_ENTRYFIELD, ID_EIGHTEEN_HOLE_ROUNDS, "0", FIGURE, 348, 36, 36, 9, nullptr},
    {WC_BUTTON, 1, "OK", BUTTON_DEFAULT, 179, 5, 43, 20, nullptr},
};

} // namespace

// Unlike the other templates, this one has an origin other than 0, 0. The size is fitted to the
// items: the top row ends at 141 + 9 = 150 of 157, the right fields end at 348 + 36 = 384 of 401,
// and the button, 179 to 222, is centred on the width. Another row on top therefore needs about 13
// more units of height, and one below y = 36 would run into the button unless the rows above move
// up. CountOf picks up added items by itself, but the size does not follow.
const DlgTemplate statisticsTemplate = {
    DLG_STATISTICS,  "Dialog Title",           0, DIALOG_FRAME_STYLE, 72, 76, 401, 157,
    statisticsItems, CountOf(statisticsItems),
};
