// The deletions as rewrites: each step says which records of one file stay
// (everything not of the deleted name or line) and how a kept record is
// copied, and RewriteWithBackup does the rest. A cascade checks that both
// files may be rewritten before it touches either, then rewrites ROUNDS.DAT
// first and the register's file second, so an interrupted deletion leaves
// no round that no command can reach and is finished by repeating it.
#include "records/deletion.h"

#include "records/records.h"
#include "records/roundrecord.h"

namespace
{

void CopyRound(const void *in, void *out)
{
    CopyWhole(in, out, sizeof(RoundRecord));
}

} // namespace

DeletionCascade GolferDeletion(const std::string &name)
{
    return {{"ROUNDS", sizeof(RoundRecord),
             [name](const void *record) {
                 const RoundRecord &round = *static_cast<const RoundRecord *>(record);
                 return round.golfer[0] != '\0' && !RoundGolferIs(round, name.c_str());
             },
             CopyRound},
            {"GOLFER", sizeof(GolferRecord),
             [name](const void *record) {
                 return FieldText(static_cast<const GolferRecord *>(record)->name,
                                  sizeof(GolferRecord::name)) != name;
             },
             CopyGolferRecord}};
}

DeletionCascade CourseDeletion(const std::string &name)
{
    return {{"ROUNDS", sizeof(RoundRecord),
             [name](const void *record) {
                 const RoundRecord &round = *static_cast<const RoundRecord *>(record);
                 return round.course[0] != '\0' && !RoundCourseIs(round, name.c_str());
             },
             CopyRound},
            {"COURSE", sizeof(CourseRecord),
             [name](const void *record) {
                 return FieldText(static_cast<const CourseRecord *>(record)->name,
                                  sizeof(CourseRecord::name)) != name;
             },
             CopyCourseRecord}};
}

DeletionStep RoundDeletion(const std::string &line)
{
    return {"ROUNDS", sizeof(RoundRecord),
            [line](const void *record) {
                return FormatRoundLine(*static_cast<const RoundRecord *>(record)) != line;
            },
            CopyRound};
}

RewriteResult RunDeletionStep(const DeletionStep &step)
{
    return RewriteWithBackup(step.baseName, step.recordSize, step.keep, step.copy);
}

CascadeResult RunDeletionCascade(const DeletionCascade &cascade)
{
    CascadeResult result;
    // Both files first: taking the rounds and then finding the register
    // refused would leave a half-made deletion for nothing.
    result.roundsResult = CheckRewritable(cascade.roundsStep.baseName);
    if (result.roundsResult.rc != NO_ERROR)
        return result;
    result.registerResult = CheckRewritable(cascade.registerStep.baseName);
    if (result.registerResult.rc != NO_ERROR)
        return result;
    result.roundsResult = RunDeletionStep(cascade.roundsStep);
    const RewriteResult &first = result.roundsResult;
    if (first.rc == NO_ERROR || first.step == RewriteStep::Sync) {
        result.registerRun = true;
        result.registerResult = RunDeletionStep(cascade.registerStep);
    }
    return result;
}
