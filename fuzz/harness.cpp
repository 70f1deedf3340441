// What every harness shares: splitting an input into files, laying them
// out, and the table of harnesses.
#include "fuzz/harness.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace fuzzing
{

namespace
{
constexpr char SEPARATOR[] = "@@@@";
constexpr std::size_t SEPARATOR_LENGTH = sizeof SEPARATOR - 1;
} // namespace

const std::vector<Harness> &Harnesses()
{
    static const std::vector<Harness> harnesses = {
        {"readers", FuzzRecordReaders},
        {"roundline", FuzzRoundLine},
        {"statistics", FuzzStatistics},
        {"reports", FuzzReports},
    };
    return harnesses;
}

std::vector<std::string> Split(const std::uint8_t *data, std::size_t size, std::size_t parts)
{
    std::vector<std::string> out;
    std::string input(reinterpret_cast<const char *>(data), size);
    std::size_t at = 0;
    while (out.size() + 1 < parts) {
        std::size_t next = input.find(SEPARATOR, at);
        if (next == std::string::npos)
            break;
        out.push_back(input.substr(at, next - at));
        at = next + SEPARATOR_LENGTH;
    }
    out.push_back(at <= input.size() ? input.substr(at) : std::string());
    out.resize(parts);
    return out;
}

void Lay(const char *name, const std::string &bytes)
{
    // A new file rather than an old one emptied: some file systems flush a
    // file emptied and written again to the disk at its close.
    std::remove(name);
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string Slurp(const char *name)
{
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Text(const std::string &bytes)
{
    return std::string(bytes.c_str());
}

} // namespace fuzzing
