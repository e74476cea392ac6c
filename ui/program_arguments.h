// The desktop program's command line: `ladlewix [FILE]`. A desktop entry
// starts it with the file the user chose to open with it; the program then
// starts a conversion of that file as Open does. Qt's own options (-platform,
// -style, ...) are taken out by QApplication before these are read.
#pragma once

#include <QString>
#include <QStringList>

namespace lw {

// Exit statuses of the desktop program.
enum ProgramExit : int {
  kProgramEnded = 0,        // the program ended normally (or printed its help)
  kProgramStoreFailed = 1,  // the database could not be used
  kProgramUsage = 2,        // wrong options or more than one FILE
};

struct ProgramArguments {
  bool help = false;
  bool version = false;
  QString file;   // the file to convert at start; empty for none
  QString error;  // a usage error; empty when the arguments are good
};

// Reads the arguments after the program's name. "--" ends the options.
ProgramArguments ParseProgramArguments(const QStringList& arguments);

// The text of --help.
QString ProgramUsage();

}  // namespace lw
