#include "tests/support/tempdir.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace testsupport
{

TempDir::TempDir() : previous_(std::filesystem::current_path())
{
    std::string tmpl = (std::filesystem::temp_directory_path() / "tallivar-test-XXXXXX").string();
    if (!mkdtemp(tmpl.data()))
        throw std::runtime_error("cannot make a temporary directory");
    dir_ = tmpl;
    std::filesystem::current_path(dir_);
}

TempDir::~TempDir()
{
    std::error_code ec;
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
    return std::filesystem::exists(std::filesystem::symlink_status(name));
}

} // namespace testsupport
