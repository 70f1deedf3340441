// The wait pointer as Qt's override cursor: never stacked.
#include <QApplication>
#include <QCursor>

#include "tests/platform/window/windowtest.h"

using namespace wintest;

namespace
{

void Show(LONG pointer)
{
    WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, pointer, FALSE));
}

int OverrideDepth()
{
    // Counts the override cursors by taking them off, then puts them back.
    int depth = 0;
    while (QApplication::overrideCursor()) {
        QApplication::restoreOverrideCursor();
        ++depth;
    }
    for (int i = 0; i < depth; ++i)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    return depth;
}

TEST_F(WindowTest, WaitPointerNeverStacks)
{
    Show(SPTR_WAIT);
    Show(SPTR_WAIT);
    EXPECT_EQ(pmtest::Pointer(), SPTR_WAIT);
    EXPECT_EQ(OverrideDepth(), 1);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    Show(SPTR_ARROW);
    EXPECT_EQ(pmtest::Pointer(), SPTR_ARROW);
    EXPECT_EQ(OverrideDepth(), 0);
    Show(SPTR_ARROW);
    EXPECT_EQ(OverrideDepth(), 0);
}

} // namespace
