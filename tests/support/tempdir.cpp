/*
 * Gives a test a working directory of its own and the means to read and write files in it. TempDir
 * changes the working directory of the whole process, so the relative names passed to WriteFile,
 * ReadFile and FileExists resolve inside it while the object lives.
 */
#include "tests/support/tempdir.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace testsupport
{

TempDir::TempDir() : previous_(std::filesystem::current_path())
{
    // A new folder of a random name (made only if nobody has it yet).
    std::random_device random;
    for (int attempt = 0;; ++attempt) {
        char name[32];
        std::snprintf(name, sizeof name, "tallivar-test-%08x", static_cast<unsigned>(random()));
        dir_ = std::filesystem::temp_directory_path() / name;
        std::error_code ec;
        // False means the name is taken or the creation failed; either way another name is tried,
        // up to 101 in all.
        if (std::filesystem::create_directory(dir_, ec))
            break;
        if (attempt == 100)
            throw std::runtime_error("cannot make a temporary directory");
    }
    std::filesystem::current_path(dir_);
}

TempDir::~TempDir()
{
    // Errors go into ec, because an exception leaving a destructor would end the program.
    std::error_code ec;
    // Leave the directory first: Windows does not remove a process's working directory.
    std::filesystem::current_path(previous_, ec);
    // Make everything writable again so that a test's read-only files go too.
    for (auto &entry : std::filesystem::recursive_directory_iterator(dir_, ec))
        std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(dir_, ec);
}

void WriteFile(const std::string &name, const std::string &bytes)
{
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + name);
}

std::string ReadFile(const std::string &name)
{
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool FileExists(const std::string &name)
{
    // symlink_status does not follow links, so a dangling link counts as existing.
    return std::filesystem::exists(std::filesystem::symlink_status(name));
}

void SetEnvironment(const char *name, const std::string &value)
{
#ifdef _WIN32
    _putenv_s(name, value.c_str());
#else
    setenv(name, value.c_str(), 1);
#endif
}

} // namespace testsupport
