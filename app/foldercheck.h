// tallivar --check [DIR]: whether a data folder is whole and clean, told in
// plain lines.
#pragma once

#include <string>

// Checks the data files of dir ("": the working directory) and what an
// interrupted deletion may have left beside them, without writing anything,
// and reports on standard output. Returns 0 when all is whole and clean, 1
// when something is reported, 2 when the folder or a data file cannot be
// read.
int RunFolderCheck(const std::string &dir);

// Makes dir ("": stay) the working directory; says why not on standard
// error and returns false when it cannot. For the options that read a data
// folder.
bool EnterDataDir(const std::string &dir);
