// The About box (8000) and the four notices (4500, 605, 608, 8300): small
// dialogs without a title bar, one centred line of text and one OK button.
// The texts are the program's own, spelled as it has always shown them.
#include "resources/templates.h"

namespace
{

// Icon 99 in a static control.
constexpr PCSZ PROGRAM_ICON = "#99";

// The "#99" of both icons is plain text, not built from IDI_PROGRAM, so a new icon id has to be
// changed in both places. The icons span x 10 to 31 and 170 to 191, which leaves the middle free
// for the button at 79 to 122.
const DlgItemTemplate aboutItems[] = {
    {WC_STATIC, 8001, "Tallivar v5.0", STATIC_CENTRED, 10, 50, 180, 8, nullptr},
    {WC_STATIC, 8002, "Golf scores, statistics and handicaps", STATIC_CENTRED, 10, 40, 180, 8, nullptr},
    {WC_STATIC, 8004, PROGRAM_ICON, STATIC_ICON, 10, 10, 21, 16, nullptr},
    {WC_STATIC, 8005, PROGRAM_ICON, STATIC_ICON, 170, 10, 21, 16, nullptr},
    {WC_BUTTON, 1, "OK", BUTTON_DEFAULT, 79, 9, 43, 20, nullptr},
};

const DlgItemTemplate noticeGolferAndCourseItems[] = {
    {WC_STATIC, 4501, "Golfer and Course not choosen", STATIC_CENTRED, 10, 40, 180, 8, nullptr},
    {WC_BUTTON, 1, "OK", BUTTON_DEFAULT, 79, 6, 43, 20, nullptr},
};

// Control ids need to be unique only inside one dialog: 606 labels this text, the text of the
// rounds notice and a statistics label.
const DlgItemTemplate noticeGolferItems[] = {
    {WC_STATIC, 606, "Golfer not chossen", STATIC_CENTRED, 10, 40, 180, 8, nullptr},
    {WC_BUTTON, 1, "OK", BUTTON_DEFAULT, 79, 8, 43, 20, nullptr},
};

const DlgItemTemplate noticeCourseItems[] = {
    {WC_STATIC, 609, "Course not choosen", STATIC_CENTRED, 10, 40, 180, 8, nullptr},
    {WC_BUTTON, 1, "OK", BUTTON_DEFAULT, 79, 10, 43, 20, nullptr},
};

const DlgItemTemplate noticeNotEnoughRoundsItems[] = {
    {WC_STATIC, 606, "Not enough rounds to compute", STATIC_CENTRED, 10, 40, 180, 8, nullptr},
    {WC_BUTTON, 1, "OK", BUTTON_DEFAULT, 79, 10, 43, 20, nullptr},
};

} // namespace

// Ten units taller than the notices, because the second text line pushes the first up to y = 50.
const DlgTemplate aboutTemplate = {
    DLG_ABOUT, "", 0, DIALOG_FRAME_STYLE, 0, 0, 200, 74, aboutItems, CountOf(aboutItems),
};

// The catalogue copies this template but not the items it points to, so the item array must last
// as long as the program.
const DlgTemplate noticeGolferAndCourseTemplate = {
    DLG_NOTICE_GOLFER_AND_COURSE,        "", 0, DIALOG_FRAME_STYLE, 0, 0, 200, 64, noticeGolferAndCourseItems,
    CountOf(noticeGolferAndCourseItems),
};

const DlgTemplate noticeGolferTemplate = {
    DLG_NOTICE_GOLFER,          "", 0, DIALOG_FRAME_STYLE, 0, 0, 200, 64, noticeGolferItems,
    CountOf(noticeGolferItems),
};

const DlgTemplate noticeCourseTemplate = {
    DLG_NOTICE_COURSE,          "", 0, DIALOG_FRAME_STYLE, 0, 0, 200, 64, noticeCourseItems,
    CountOf(noticeCourseItems),
};

// Pointer and CountOf must name the same array; a count taken from another notice's items would
// still compile.
const DlgTemplate noticeNotEnoughRoundsTemplate = {
    DLG_NOTICE_NOT_ENOUGH_ROUNDS,        "", 0, DIALOG_FRAME_STYLE, 0, 0, 200, 64, noticeNotEnoughRoundsItems,
    CountOf(noticeNotEnoughRoundsItems),
};
