// A start from the menu (--data-folder): the program enters the user's data
// folder before anything else, or says why it cannot and goes no further.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "app/startup.h"
#include "platform/testdriver/testdriver.h"
#include "tests/app/shellfixture.h"
#include "tests/support/tempdir.h"

namespace
{

namespace fs = std::filesystem;
using shelltest::Shell;

// The home folder pointed at one inside the test's folder for the test's
// length.
class HomeFolder
{
  public:
    explicit HomeFolder(const fs::path &home)
    {
        const char *old = std::getenv("HOME");
        had_ = old != nullptr;
        old_ = old ? old : "";
        fs::create_directories(home);
        setenv("HOME", home.c_str(), 1);
    }
    ~HomeFolder()
    {
        if (had_)
            setenv("HOME", old_.c_str(), 1);
        else
            unsetenv("HOME");
    }

  private:
    bool had_;
    std::string old_;
};

TEST_F(Shell, AStartFromTheMenuWorksInTheDataFolderOrSaysWhyNot)
{
    const fs::path home = dir.path() / "home";
    HomeFolder pointed(home);
    ASSERT_TRUE(EnterDataFolder());
    EXPECT_TRUE(fs::equivalent(fs::current_path(), home / "Tallivar"));
    EXPECT_TRUE(pmtest::MessageBoxes().empty());

    // A file in the folder's place is reported, left alone, and the program
    // stays where it was.
    fs::current_path(dir.path());
    fs::remove(home / "Tallivar");
    testsupport::WriteFile((home / "Tallivar").string(), "mine");
    EXPECT_FALSE(EnterDataFolder());
    EXPECT_TRUE(fs::equivalent(fs::current_path(), dir.path()));
    ASSERT_EQ(pmtest::MessageBoxes().size(), 1u);
    EXPECT_EQ(pmtest::MessageBoxes()[0].text, "Tallivar cannot use its data folder " +
                                                  (home / "Tallivar").string() +
                                                  ": the file already exists.");
    EXPECT_EQ(pmtest::MessageBoxes()[0].style, MB_OK | MB_ERROR);
    EXPECT_EQ(testsupport::ReadFile((home / "Tallivar").string()), "mine");
}

} // namespace
