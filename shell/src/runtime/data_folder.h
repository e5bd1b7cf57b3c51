#pragma once

#include <sys/types.h>

#include <string>

namespace sorvia {

// $XDG_DATA_HOME/<identifier>: the web view's storage, the crash copy and the history lists.
std::string dataFolderPath();

// Makes the data folder private: created 0700 when missing, else it and every folder below set 0700 and
// every file below stripped of the group's and others' rights (links are left alone). Then sets the
// process's umask to 077, so what the web view's processes create there later is private too.
void makeDataFolderPrivate(const std::string& folder);

// The umask the program was started with, for files written where the user asked (their own folders).
mode_t userFileMask();

// At start, before anything writes in the data folder: its modes, then the temporaries killed writes
// left there. Only while this process alone writes in the folder.
void prepareDataFolder();

}  // namespace sorvia
