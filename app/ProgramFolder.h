#pragma once

#include <QString>

// The program folder of a run from `executableFolder`: that folder itself for a portable copy (one the
// program may write), otherwise the user's data location "$XDG_DATA_HOME/Skylathe/" (default
// "~/.local/share/Skylathe/"), where an installed program keeps its data folder: installed is a program in
// a folder it cannot write, below /usr, or in "<prefix>/bin" beside its launcher entry in
// "<prefix>/share/applications". Ends with "/".
QString ProgramFolderFor(const QString& executableFolder);

// The desktop file name (without ".desktop") that launchers and the desktop's portal know the program by;
// its launcher entry is installed under that name.
QString ApplicationId();
