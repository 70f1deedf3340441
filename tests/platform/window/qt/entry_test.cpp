// Characters the code page lacks, typed through keys of a keyboard layout
// that has them (Qt key events) or pasted: refused.
#include <QApplication>
#include <QTest>

#include "tests/platform/window/windowtest.h"

using namespace wintest;

namespace
{

struct RefusalCase {
    const char *what;
    bool paste; // pasted, or typed as keys carrying these characters
    std::string utf8;
    std::string stored; // code page 437 bytes in the field afterwards
};

void PrintTo(const RefusalCase &c, std::ostream *out)
{
    *out << c.what;
}

class ForeignCharacters : public WindowTest, public ::testing::WithParamInterface<RefusalCase>
{
};

TEST_P(ForeignCharacters, AreRefused)
{
    const RefusalCase &c = GetParam();
    std::string text;
    pmtest::OnNextDialog([&](HWND d) {
        pmtest::Type(d, ID_NAME, "a");
        if (c.paste) {
            pmtest::Paste(d, ID_NAME, c.utf8);
        } else {
            // Keys of a keyboard layout that has characters the code page lacks.
            for (QChar ch : QString::fromUtf8(c.utf8.c_str())) {
                QTest::sendKeyEvent(QTest::Press, QApplication::focusWidget(), Qt::Key_unknown, QString(ch),
                                    Qt::NoModifier);
                QTest::sendKeyEvent(QTest::Release, QApplication::focusWidget(), Qt::Key_unknown, QString(ch),
                                    Qt::NoModifier);
            }
        }
        text = pmtest::Text(d, ID_NAME);
        pmtest::Key(d, pmtest::KeyName::Escape);
    });
    WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, RecordingDialog, NULLHANDLE, DLG_ENTRY, nullptr);
    EXPECT_EQ(text, c.stored);
}

const RefusalCase refusalCases[] = {
    {"a pasted euro sign", true, "\u20ac", "a"},
    {"a paste keeps what the code page has", true, "b\u20acc\u4e2d", "abc"},
    {"pasted accented letters the code page has", true, "\u00e9\u00c7\u00f1", "a\x82\x80\xa4"},
    {"a typed euro sign", false, "\u20ac", "a"},
    // The glyphs of bytes 1 to 31 (arrow: escape, female sign: form feed).
    {"pasted glyphs of control bytes", true, "\u2190[2J\u2640", "a[2J"},
    {"typed glyphs of control bytes", false, "\u263a\u266a", "a"},
};

INSTANTIATE_TEST_SUITE_P(Text, ForeignCharacters, ::testing::ValuesIn(refusalCases));

} // namespace
