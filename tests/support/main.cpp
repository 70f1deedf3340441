// Test entry point: the window system started by the GUI test driver
// (headless unless the environment names a display) so that GUI tests can
// open real dialogs, then every gtest case. A dialog the driver had to end
// itself (nobody closed it) or a control a script could not find fails the
// running test.
#include <gtest/gtest.h>

#include "platform/testdriver/testdriver.h"

int main(int argc, char **argv)
{
    pmtest::Session session(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    pmtest::SetFailureHandler([](const std::string &failure) { ADD_FAILURE() << "GUI driver: " << failure; });
    return RUN_ALL_TESTS();
}
