// Test fixtures: every test works in a directory of its own, and reads and
// writes files there byte for byte.
#pragma once

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace testsupport
{

// Makes a fresh temporary directory and makes it the working directory;
// on destruction goes back and removes it with everything in it.
class TempDir
{
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;
    const std::filesystem::path &path() const { return dir_; }

  private:
    std::filesystem::path previous_;
    std::filesystem::path dir_;
};

// A gtest fixture that runs each test in its own TempDir.
class InTempDir : public ::testing::Test
{
  protected:
    TempDir dir;
};

void WriteFile(const std::string &name, const std::string &bytes);
std::string ReadFile(const std::string &name); // "" for a missing file
bool FileExists(const std::string &name);
// Sets an environment variable of this process (setenv, or _putenv_s on
// Windows).
void SetEnvironment(const char *name, const std::string &value);

} // namespace testsupport
