// The user's own folders that an installed program keeps its files in. Each platform
// implements it in src/platform/<system>/userfolders.cpp.
#pragma once
#include <QString>

namespace platform {

enum class UserFolder {
    Config, // settings, the language choice, system.el
    Data,   // edited help texts, backups of controller values
};

// The folder that holds every program's folder of that kind, ending with '/'.
QString userFolderBase(UserFolder kind);

// Whether the user's data folder is known for certain: where it is not (no home folder), the
// system would offer a shared place instead, and nothing of the user's is put there.
bool userDataFolderKnown();
// Why it is not known, in English ("HOME is not set"); empty when it is.
QString userDataFolderProblem();

} // namespace platform
