// Where the database file Ladlewix.mdb lives. In the build tree (or any
// folder the program was copied to) it lies beside the program, so that both
// programs of one folder share it. An installed program (its data folder
// LW_DATA_FROM_BIN lies beside its bin folder, as `cmake --install` and the
// Debian package lay it out) keeps it in the per-user data folder instead, as
// it does when its own folder is not writable: the program's folder is then
// shared by every user and owned by the system's packages.
#pragma once

#include <QString>
#include <string>

namespace lw {

// The folder for the database file of a program in `program_folder`:
// `program_folder` itself, or `user_folder` when `program_folder` is empty,
// not writable or the bin folder of an installation.
QString DatabaseFolderFor(const QString& program_folder, const QString& user_folder);

// True when `program_folder` is the bin folder of an installation: the
// program's data folder lies beside it.
bool IsInstalledProgramFolder(const QString& program_folder);

// Ladlewix.mdb in the folder DatabaseFolderFor gives for this program, with
// the per-user data folder (QStandardPaths::AppDataLocation, made when
// missing) as the fallback. Both programs set the same application and
// organisation names, so they agree on the file.
std::string DefaultDatabasePath();

}  // namespace lw
