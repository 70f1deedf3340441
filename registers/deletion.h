// What leaves the data files when a golfer, a course or a round is deleted,
// as rewrites with backup: the register's records of the name and then the
// rounds that go with them, or the rounds of one line. The dialogs run
// these; so do the fault and crash walks, so both rewrite by the same rules.
#pragma once

#include <functional>
#include <string>

#include "platform/dos.h"
#include "registers/rewrite.h"

// One rewrite of a deletion: the file's base name (GOLFER, COURSE, ROUNDS),
// its record size, which records stay and how a kept record is copied.
struct DeletionStep {
    const char *baseName;
    ULONG recordSize;
    std::function<bool(const void *record)> keep;
    std::function<void(const void *in, void *out)> copy;
};

// A register's deletion: its own file, then ROUNDS.DAT.
struct DeletionCascade {
    DeletionStep registerStep;
    DeletionStep roundsStep;
};

// Golfer, Delete: every GOLFER.DAT record of the name, then every round of
// the golfer and every round without a golfer.
DeletionCascade GolferDeletion(const std::string &name);
// Course, Delete: every COURSE.DAT record of the name, then every round on
// the course and every round without a course.
DeletionCascade CourseDeletion(const std::string &name);
// Rounds, Delete: every round whose list line is the selected line.
DeletionStep RoundDeletion(const std::string &line);

RewriteResult RunDeletionStep(const DeletionStep &step);

// What a cascade came to: the register's rewrite, and the rounds' rewrite
// when it ran.
struct CascadeResult {
    RewriteResult registerResult;
    RewriteResult roundsResult;
    bool roundsRun = false;
};

// The register's rewrite, then the rounds' only when the register's new
// file stands (a failed flush of the directory comes after that). Without
// the register's deletion the rounds are left alone, so a failure never
// takes away rounds whose golfer or course is still there.
CascadeResult RunDeletionCascade(const DeletionCascade &cascade);
