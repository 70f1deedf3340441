// Every system call of every file operation of the program, made to fail
// in turn: the golfer and course deletions (rounds, then register), the
// round deletion and the three appends, from three starting points and on
// two kinds of file system. At each call the faults that call can meet are
// tried (a full disk, an I/O error, a short write, a refused link or
// rename ...). Afterwards the files must be exactly those of some number of
// whole stages (every data file byte for byte its old or its new version,
// each backup a whole earlier version, no NEW.DAT or X.NBK left), and an
// operation that did not reach its new state must have said so.
#include <cstdio>
#include <string>
#include <vector>

#include "tests/robustness/walk.h"
#include "tests/support/faults.h"

namespace robustness
{
namespace
{

using testfaults::FaultCase;
using testfaults::FaultsAt;
using testfaults::MustBeReported;

class FaultWalk : public Walk
{
};

TEST_F(FaultWalk, EveryFailedCallLeavesWholeStagesAndIsReported)
{
    unsigned long points = 0;
    for (const FileSystem &fs : FileSystems()) {
        Use(fs);
        for (const Operation &op : ProgramOperations()) {
            if (fs.install && !op.Rewrites())
                continue; // an append neither links nor renames
            for (const Start &start : Starts()) {
                const std::vector<Snapshot> states = States(op, start.files);
                const std::vector<std::string> calls = CallsOf(op, start.files);
                ASSERT_FALSE(calls.empty()) << op.label;
                for (std::size_t i = 1; i <= calls.size(); ++i) {
                    const std::string &call = calls[i - 1];
                    for (const FaultCase &fault : FaultsAt(call)) {
                        ++points;
                        Lay(start.files);
                        testfaults::Arm(i, fault);
                        Outcome outcome = robustness::Run(op);
                        syscall_faults::Clear();
                        const std::string where = op.label + " from \"" + start.label + "\" on " + fs.label +
                                                  ": " + fault.label + " at call " + std::to_string(i) +
                                                  " (" + call + "):" + outcome.detail;

                        ASSERT_LT(static_cast<std::size_t>(outcome.stagesInPlace), states.size()) << where;
                        Snapshot expected = Expected(op, start.files, states[outcome.stagesInPlace]);
                        const Snapshot got = EmptyAsMissing(Take(), expected);
                        // A rewrite refused before it began (its data file
                        // could not be opened for writing) changes nothing,
                        // a NEW.DAT left by an earlier one included.
                        auto stale = start.files.find("NEW.DAT");
                        if (outcome.reportedFailure && stale != start.files.end() &&
                            got.at("NEW.DAT") == stale->second)
                            expected["NEW.DAT"] = stale->second;
                        EXPECT_EQ(got, expected) << where << Differences(expected, got);
                        if (op.unreachable) {
                            EXPECT_EQ(op.unreachable(got), "") << where << ": rounds no command can reach";
                        }
                        if (!outcome.reportedFailure) {
                            EXPECT_EQ(static_cast<std::size_t>(outcome.stagesInPlace), op.stages.size())
                                << where << ": not every stage went through, and nothing said so";
                        }
                        if (MustBeReported(call, fault)) {
                            EXPECT_TRUE(outcome.reportedFailure) << where << ": the failure went unseen";
                        }
                    }
                }
            }
        }
    }
    std::printf("fault points walked: %lu\n", points);
}

} // namespace
} // namespace robustness
