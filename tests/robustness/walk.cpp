/*
 * Measures one undisturbed run of an operation and works out which files it should leave. CallsOf
 * lays the starting files, counts and names the system calls made by Run, then checks the
 * directory against Expected for the last of the States. EmptyAsMissing loosens such a comparison
 * for data files.
 */
#include "tests/robustness/walk.h"

#include <cerrno>

namespace robustness
{

const std::vector<FileSystem> &FileSystems()
{
    static const std::vector<FileSystem> kinds = {
        {"this file system", nullptr},
#ifndef _WIN32
        {"a file system without links or no-replace renames",
         [] {
             sys::table.link = [](const char *, const char *) { return errno = EPERM, -1; };
             sys::table.renameNoReplace = [](const char *, const char *) { return errno = EINVAL, -1; };
         }},
#endif
    };
    return kinds;
}

std::vector<std::string> CallsOf(const Operation &op, const Snapshot &start)
{
    Lay(start);
    // Counting starts after Lay, so that the calls that set up the files stay out of the list.
    syscall_faults::StartCounting();
    Outcome outcome = Run(op);
    unsigned long calls = syscall_faults::Calls();
    std::vector<std::string> names;
    for (unsigned long i = 1; i <= calls; ++i)
        names.push_back(syscall_faults::NameOfCall(i));
    syscall_faults::Clear();
    EXPECT_FALSE(outcome.reportedFailure) << op.label << ": an undisturbed run failed:" << outcome.detail;
    EXPECT_EQ(Take(), Expected(op, start, States(op, start).back()))
        << op.label << ": an undisturbed run"
        << Differences(Expected(op, start, States(op, start).back()), Take());
    return names;
}

Snapshot Expected(const Operation &op, const Snapshot &start, const Snapshot &state)
{
    Snapshot expected = state;
    auto stale = start.find("NEW.DAT");
    // An operation of appends alone leaves an old NEW.DAT exactly as start had it; after one with
    // a rewrite the file must be gone.
    expected["NEW.DAT"] = op.Rewrites() || stale == start.end() ? std::nullopt : stale->second;
    for (const char *base : {"GOLFER", "COURSE", "ROUNDS"})
        expected[std::string(base) + ".NBK"] = std::nullopt;
    return expected;
}

Snapshot EmptyAsMissing(Snapshot got, const Snapshot &expected)
{
    for (auto &[name, content] : got) {
        auto want = expected.find(name);
        bool dataFile = name.ends_with(".DAT") && name != "NEW.DAT";
        if (dataFile && content && content->empty() && want != expected.end() && !want->second)
            content.reset();
    }
    return got;
}

} // namespace robustness
