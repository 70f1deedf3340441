// The two registers side by side, so that the list dialogs of both run
// through the same table tests.
#pragma once

#include <string>

#include "platform/window/pm.h"

namespace registertest
{

struct Register {
    const char *what;
    ULONG chooseDialog;
    PFNWP chooseProcedure;
    ULONG chooseList;
    ULONG deleteDialog;
    PFNWP deleteProcedure;
    ULONG deleteList;
    const char *fileName;   // "GOLFER.DAT"
    const char *backupName; // "GOLFER.BAK"
    const char *notChosen;
    // A record of this register with this name, as it lies in the file.
    std::string (*record)(const std::string &name);
    // The chosen golfer or course.
    const char *(*chosen)();
    void (*setChosen)(const char *name);
};

extern const Register golferRegister;
extern const Register courseRegister;

} // namespace registertest
