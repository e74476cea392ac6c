#include "ui/program_arguments.h"

#include "ui/port/main_window_port.h"

namespace lw {

ProgramArguments ParseProgramArguments(const QStringList& arguments) {
  ProgramArguments parsed;
  QStringList files;
  bool options_end = false;
  for (const QString& arg : arguments) {
    if (options_end || !arg.startsWith(QLatin1Char('-')) || arg == QLatin1String("-")) {
      files << arg;
    } else if (arg == QLatin1String("--")) {
      options_end = true;
    } else if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
      parsed.help = true;
    } else if (arg == QLatin1String("--version")) {
      parsed.version = true;
    } else if (parsed.error.isEmpty()) {
      parsed.error = QStringLiteral("unknown option '%1'").arg(arg);
    }
  }
  if (parsed.error.isEmpty() && files.size() > 1)
    parsed.error = QStringLiteral("expected one FILE at most, not %1").arg(files.size());
  if (parsed.error.isEmpty() && !files.isEmpty() && files.first().isEmpty())
    parsed.error = QStringLiteral("FILE must not be empty");
  if (parsed.error.isEmpty() && !files.isEmpty()) parsed.file = files.first();
  return parsed;
}

QString ProgramUsage() {
  return QStringLiteral(
             "Usage: ladlewix [options] [FILE]\n"
             "Starts %1, which converts the recipe postings of a text file\n"
             "into Meal-Master recipes. With FILE, a conversion of FILE starts at once, as\n"
             "Open starts one: the program asks for the file to save the recipes to.\n"
             "\n"
             "Options:\n"
             "  --help     show this help\n"
             "  --version  show the version\n"
             "Qt's own options (such as -platform NAME) are accepted as well.\n"
             "\n"
             "Exit status:\n"
             "  0  the program ended\n"
             "  1  the database could not be used\n"
             "  2  usage error (wrong options, more than one FILE)\n")
      .arg(QString::fromLatin1(kAppTitle));
}

}  // namespace lw
