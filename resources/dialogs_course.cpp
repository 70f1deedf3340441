// The course register's dialogs: Course Addition (3000), Course Choose (402)
// and Course Delete (403). Controls are listed in tab order; positions are
// dialog units of the lower-left corner from the dialog's lower-left corner.
//
// Course Addition's fields come in the order the user fills them: name,
// rating, slope, length, then the par of holes 1 to 18 (holes 1 to 9 in the
// upper row, 10 to 18 in the lower). Every numeric field moves the focus on
// by itself when it is full, so a whole course is typed without Tab.
#include "resources/templates.h"

namespace
{

constexpr ULONG NAME_FIELD = WS_VISIBLE | WS_TABSTOP | ES_MARGIN | ES_AUTOSCROLL;
constexpr ULONG NUMBER_FIELD = WS_VISIBLE | WS_TABSTOP | ES_CENTER | ES_AUTOSCROLL | ES_MARGIN | ES_AUTOTAB;
constexpr ULONG HOLE_FIELD = NUMBER_FIELD;

const DlgItemTemplate courseAdditionItems[] = {
    {WC_STATIC, 3001, "Course Name", STATIC_LEFT, 10, 180, 70, 8, nullptr},
    {WC_ENTRYFIELD, ID_COURSE_NAME, "", NAME_FIELD, 92, 182, 176, 8, nullptr},
    {WC_STATIC, 3003, "Course Rating", STATIC_LEFT, 10, 160, 70, 8, nullptr},
    {WC_ENTRYFIELD, ID_COURSE_RATING, "", NUMBER_FIELD, 92, 162, 23, 8, nullptr},
    {WC_STATIC, 3005, "Course Slope", STATIC_LEFT, 10, 140, 70, 8, nullptr},
    {WC_ENTRYFIELD, ID_COURSE_SLOPE, "", NUMBER_FIELD, 92, 142, 16, 8, nullptr},
    {WC_STATIC, 3007, "Course Length", STATIC_LEFT, 130, 160, 70, 8, nullptr},
    {WC_ENTRYFIELD, ID_COURSE_LENGTH, "", NUMBER_FIELD, 212, 162, 32, 8, nullptr},
    {WC_STATIC, 3009, "Enter the par rating for each hole below", STATIC_CENTRED, 10, 120, 260, 8, nullptr},
    // Hole k of a row: its number at x = 10 + 30 (k - 1), 20 wide so that it
    // stands centred over its field at x = 12 + 30 (k - 1), 16 wide.
    {WC_STATIC, 3010, "1", STATIC_CENTRED, 10, 100, 20, 8, nullptr},
    {WC_ENTRYFIELD, ID_COURSE_PAR_FIRST, "", HOLE_FIELD, 12, 82, 16, 8, nullptr},
    {WC_STATIC, 3011, "2", STATIC_CENTRED, 40, 100, 20, 8, nullptr},
    {WC_ENTRYFIELD, ID_COURSE_PAR_FIRST + 1, "", HOLE_FIELD, 42, 82, 16, 8, nullptr},
    {WC_STATIC, 3012, "3", STATIC_CENTRED, 70, 100, 20, 8, nullptr},
    {WC_ENTRYFIELD, ID_COURSE_PAR_FIRST + 2, "", HOLE_FIELD, 72, 82, 16, 8, nullptr},
    {WC_STATIC, 3013, "4", STATIC_CENTRED, 100, 100, 20, 8, nullptr},
    {WC_ENTRYFIELD, ID_COURSE_PAR_FIRST + 3, "", HOLE_FIELD, 102, 82, 16, 8, nullptr},
    {WC_STATIC, 3014, "5", STATIC_CENTRED, 130, 100, 20, 8, nullptr},
    {WC_ENTRYFIELD, ID_COURSE_PAR_FIRST + 4, "", HOLE_FIELD, 132, 82, 16, 8, nullptr},
    {WC_STATIC, 3015, "6", STATIC_CENTRED, 160, 100, 20, 8, nullptr},
    {WC_ENTRYFIELD, ID_COURSE_PAR_FIRST + 5, "", HOLE_FIELD, 162, 82, 16, 8, nullptr},
    {WC_STATIC, 3016, "7", STATIC_CENTRED, 190, 100, 20, 8, nullptr},
    {WC_ENTRYFIELD, ID_COURSE_PAR_FIRST + 6, "", HOLE_FIELD, 192, 82, 16, 8, nullptr},
    {WC_STATIC, 3017, "8", STATIC_CENTRED, 220, 100, 20, 8, nullptr},
    {WC_ENTRYFIELD, ID_COURSE_PAR_FIRST + 7, "", HOLE_FIELD, 222, 82, 16, 8, nullptr},
    {WC_STATIC, 3018, "9", STATIC_CENTRED, 250, 100, 20, 8, nullptr},
    {WC_ENTRYFIELD, ID_COURSE_PAR_FIRST + 8, "", HOLE_FIELD, 252, 82, 16, 8, nullptr},
    {WC_STATIC, 3019, "10", STATIC_CENTRED, 10, 60, 20, 8, nullptr},
    {WC_ENTRYFIELD, ID_COURSE_PAR_FIRST + 9, "", HOLE_FIELD, 12, 42, 16, 8, nullptr},
    {WC_STATIC, 3020, "11", STATIC_CENTRED, 40, 60, 20, 8, nullptr},
    {WC_ENTRYFIELD, ID_COURSE_PAR_FIRST + 10, "", HOLE_FIELD, 42, 42, 16, 8, nullptr},
    {WC_STATIC, 3021, "12", STATIC_CENTRED, 70, 60, 20, 8, nullptr},
    {WC_ENTRYFIELD, ID_COURSE_PAR_FIRST + 11, "", HOLE_FIELD, 72, 42, 16, 8, nullptr},
    {WC_STATIC, 3022, "13", STATIC_CENTRED, 100, 60, 20, 8, nullptr},
    {WC_ENTRYFIELD, ID_COURSE_PAR_FIRST + 12, "", HOLE_FIELD, 102, 42, 16, 8, nullptr},
    {WC_STATIC, 3023, "14", STATIC_CENTRED, 130, 60, 20, 8, nullptr},
    {WC_ENTRYFIELD, ID_COURSE_PAR_FIRST + 13, "", HOLE_FIELD, 132, 42, 16, 8, nullptr},
    {WC_STATIC, 3024, "15", STATIC_CENTRED, 160, 60, 20, 8, nullptr},
    {WC_ENTRYFIELD, ID_COURSE_PAR_FIRST + 14, "", HOLE_FIELD, 162, 42, 16, 8, nullptr},
    {WC_STATIC, 3025, "16", STATIC_CENTRED, 190, 60, 20, 8, nullptr},
    {WC_ENTRYFIELD, ID_COURSE_PAR_FIRST + 15, "", HOLE_FIELD, 192, 42, 16, 8, nullptr},
    {WC_STATIC, 3026, "17", STATIC_CENTRED, 220, 60, 20, 8, nullptr},
    {WC_ENTRYFIELD, ID_COURSE_PAR_FIRST + 16, "", HOLE_FIELD, 222, 42, 16, 8, nullptr},
    {WC_STATIC, 3027, "18", STATIC_CENTRED, 250, 60, 20, 8, nullptr},
    {WC_ENTRYFIELD, ID_COURSE_PAR_FIRST + 17, "", HOLE_FIELD, 252, 42, 16, 8, nullptr},
    {WC_BUTTON, 1, "OK", BUTTON, 9, 11, 43, 20, nullptr},
    {WC_BUTTON, 2, "Cancel", BUTTON_DEFAULT, 63, 11, 43, 20, nullptr},
};

const DlgItemTemplate courseChooseItems[] = {
    {WC_LISTBOX, ID_COURSE_CHOOSE_LIST, "", LIST_SINGLE, 10, 27, 200, 75, nullptr},
    // The one button of this dialog says "Abort": it leaves the choice as it was.
    {WC_BUTTON, 2, "Abort", BUTTON_DEFAULT, 8, 3, 43, 20, nullptr},
};

const DlgItemTemplate courseDeleteItems[] = {
    {WC_LISTBOX, ID_COURSE_DELETE_LIST, "", LIST_SINGLE, 10, 30, 190, 50, nullptr},
    {WC_BUTTON, 1, "OK", BUTTON, 8, 6, 43, 20, nullptr},
    {WC_BUTTON, 2, "Cancel", BUTTON_DEFAULT, 58, 6, 43, 20, nullptr},
};

} // namespace

const DlgTemplate courseAdditionTemplate = {
    DLG_COURSE_ADDITION,
    "Course Addition",
    DIALOG_TITLED,
    DIALOG_FRAME_STYLE,
    0,
    0,
    280,
    200,
    courseAdditionItems,
    CountOf(courseAdditionItems),
};

const DlgTemplate courseChooseTemplate = {
    DLG_COURSE_CHOOSE,
    "Course Choose",
    DIALOG_TITLED,
    DIALOG_FRAME_STYLE,
    0,
    0,
    220,
    106,
    courseChooseItems,
    CountOf(courseChooseItems),
};

const DlgTemplate courseDeleteTemplate = {
    DLG_COURSE_DELETE,
    "Course Delete",
    DIALOG_TITLED,
    DIALOG_FRAME_STYLE,
    0,
    0,
    220,
    84,
    courseDeleteItems,
    CountOf(courseDeleteItems),
};
