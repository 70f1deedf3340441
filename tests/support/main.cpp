// Test entry point: a Qt application on the offscreen platform (set by
// CTest) so that GUI tests can open real dialogs, then every gtest case.
// A dialog the GUI test driver had to end itself (nobody closed it) or a
// control a script could not find fails the running test.
#include <QApplication>

#include <gtest/gtest.h>

#include "platform/testdriver/testdriver.h"

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    pmtest::SetFailureHandler([](const std::string &failure) { ADD_FAILURE() << "GUI driver: " << failure; });
    return RUN_ALL_TESTS();
}
