// Every dialog template of the catalogue opens as a real dialog: each
// control is there with its text, the focus starts where the user begins,
// and typing a whole course or round moves from field to field by itself
// in the order of the templates.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/testdriver/testdriver.h"
#include "platform/window/pm.h"
#include "resources/catalogue.h"

namespace
{

// A dialog that does nothing of its own: the platform's defaults only.
MRESULT PlainDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_INITDLG)
        return MRFROMLONG(FALSE); // focus to the first tab stop
    return WinDefDlgProc(dialog, msg, mp1, mp2);
}

class OpeningTemplates : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        WinSetProgramResources(&ProgramResources());
        pmtest::Reset();
        pmtest::SetFailureHandler([](const std::string &failure) { ADD_FAILURE() << failure; });
    }
    void TearDown() override { pmtest::Reset(); }
};

TEST_F(OpeningTemplates, EveryTemplateOpensWithItsControlsAndTheFocusWhereTheUserBegins)
{
    struct Case {
        ULONG dialog;
        ULONG firstFocus;
    };
    const Case cases[] = {
        {800, 801}, {303, 302}, {321, 320}, {402, 3062}, {403, 3010}, {3000, 3002}, {4000, 4021},
        {502, 2},   {505, 2},   {508, 2},   {503, 6003}, {507, 6003}, {509, 6003},  {8350, 1},
        {8000, 1},  {4500, 1},  {605, 1},   {608, 1},    {8300, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("dialog " + std::to_string(c.dialog));
        const DlgTemplate *dlg = WinFindDlgTemplate(c.dialog);
        ASSERT_NE(dlg, nullptr);
        bool ran = false;
        pmtest::OnNextDialog([&](HWND dialog) {
            ran = true;
            if (dlg->frameFlags & FCF_TITLEBAR) {
                EXPECT_EQ(pmtest::WindowTitle(dialog), dlg->title);
            }
            for (std::size_t i = 0; i < dlg->count; ++i) {
                const DlgItemTemplate &item = dlg->items[i];
                HWND control = WinWindowFromID(dialog, item.id);
                ASSERT_NE(control, NULLHANDLE) << "control " << item.id;
                EXPECT_TRUE(pmtest::IsVisible(control)) << "control " << item.id;
                if (item.windowClass == WC_ENTRYFIELD ||
                    (item.windowClass == WC_STATIC && item.text[0] != '#')) {
                    EXPECT_EQ(pmtest::Text(dialog, item.id), item.text) << "control " << item.id;
                }
            }
            EXPECT_EQ(pmtest::FocusId(dialog), c.firstFocus);
            pmtest::Key(dialog, pmtest::KeyName::Escape);
        });
        EXPECT_EQ(WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, PlainDialog, 0, c.dialog, nullptr), DID_CANCEL);
        EXPECT_TRUE(ran);
    }
}

MRESULT LimitedFields(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    // The limits the addition dialogs set: a digit for a hole, 8 characters
    // for a date; 4, 3 and 4 for a course's rating, slope and length.
    if (msg == WM_INITDLG) {
        for (ULONG id = 4021; id <= 4038; ++id)
            WinSendDlgItemMsg(dialog, id, EM_SETTEXTLIMIT, MPFROMSHORT(1), nullptr);
        WinSendDlgItemMsg(dialog, 4039, EM_SETTEXTLIMIT, MPFROMSHORT(8), nullptr);
        for (ULONG id = 3028; id <= 3045; ++id)
            WinSendDlgItemMsg(dialog, id, EM_SETTEXTLIMIT, MPFROMSHORT(1), nullptr);
        WinSendDlgItemMsg(dialog, 3004, EM_SETTEXTLIMIT, MPFROMSHORT(4), nullptr);
        WinSendDlgItemMsg(dialog, 3006, EM_SETTEXTLIMIT, MPFROMSHORT(3), nullptr);
        WinSendDlgItemMsg(dialog, 3008, EM_SETTEXTLIMIT, MPFROMSHORT(4), nullptr);
        return MRFROMLONG(FALSE);
    }
    return WinDefDlgProc(dialog, msg, mp1, mp2);
}

TEST_F(OpeningTemplates, AWholeRoundOrCourseIsTypedWithoutTab)
{
    struct Case {
        ULONG dialog;
        ULONG startField;
        std::string typed;
        std::vector<std::pair<ULONG, std::string>> fields;
        ULONG focusAfter;
    };
    std::vector<std::pair<ULONG, std::string>> round, course;
    const std::string scores = "453445344543453453";
    for (int hole = 0; hole < 18; ++hole)
        round.push_back({4021 + ULONG(hole), scores.substr(hole, 1)});
    const std::string pars = "443544354443544354";
    course = {{3004, "70.5"}, {3006, "113"}, {3008, "6500"}};
    for (int hole = 0; hole < 18; ++hole)
        course.push_back({3028 + ULONG(hole), pars.substr(hole, 1)});
    const Case cases[] = {
        // Eighteen digits fill holes 1 to 18 and leave the focus on the date.
        {4000, 4021, scores, round, 4039},
        // Rating, slope, length and the 18 pars, then the focus is on OK.
        {3000, 3004,
         "70.5"
         "113"
         "6500" +
             pars,
         course, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("dialog " + std::to_string(c.dialog));
        pmtest::OnNextDialog([&](HWND dialog) {
            pmtest::Type(dialog, c.startField, c.typed);
            for (const auto &[id, text] : c.fields)
                EXPECT_EQ(pmtest::Text(dialog, id), text) << "field " << id;
            EXPECT_EQ(pmtest::FocusId(dialog), c.focusAfter);
            pmtest::Key(dialog, pmtest::KeyName::Escape);
        });
        WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, LimitedFields, 0, c.dialog, nullptr);
    }
}

} // namespace
