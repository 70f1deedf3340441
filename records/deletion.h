// What leaves the data files when a golfer, a course or a round is deleted,
// as rewrites with backup: the rounds that go with a name and then the
// register's records of the name, or the rounds of one line. The dialogs
// run these; so do the fault and crash walks, so both rewrite by the same
// rules.
#pragma once

#include <functional>
#include <string>

#include "platform/system/dos.h"
#include "records/rewrite.h"

// One rewrite of a deletion: the file's base name (GOLFER, COURSE, ROUNDS),
// its record size, which records stay and how a kept record is copied.
struct DeletionStep {
    const char *baseName;
    ULONG recordSize;
    std::function<bool(const void *record)> keep;
    std::function<void(const void *in, void *out)> copy;
};

// A register's deletion: ROUNDS.DAT, then the register's own file.
struct DeletionCascade {
    DeletionStep roundsStep;
    DeletionStep registerStep;
};

// Golfer, Delete: every round of the golfer and every round without a
// golfer, then every GOLFER.DAT record of the name.
DeletionCascade GolferDeletion(const std::string &name);
// Course, Delete: every round on the course and every round without a
// course, then every COURSE.DAT record of the name.
DeletionCascade CourseDeletion(const std::string &name);
// Rounds, Delete: every round whose list line is the selected line.
DeletionStep RoundDeletion(const std::string &line);

RewriteResult RunDeletionStep(const DeletionStep &step);

// What a cascade came to: the rounds' rewrite (or the refusal of either
// file before anything was done), and the register's rewrite when it ran.
struct CascadeResult {
    RewriteResult roundsResult;
    RewriteResult registerResult;
    bool registerRun = false;
};

// First both files are checked to be ones the program may write
// (CheckRewritable): a refused file changes nothing at all, and is named in
// roundsResult or registerResult. Then the rounds' rewrite, and the
// register's only when the rounds' new file stands (a failed flush of the
// directory comes after that). So whatever stops a deletion part way (a
// failure, a crash), the name is still in its register as long as any of
// its rounds is left, and choosing it and deleting it again finishes the
// job; no round is ever left that no command can reach.
CascadeResult RunDeletionCascade(const DeletionCascade &cascade);
