#include "ui/program_arguments.h"

#include "engine/port/messages.h"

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
      parsed.error = QString::fromStdString(msg::UnknownOption(arg.toStdString()));
    }
  }
  if (parsed.error.isEmpty() && files.size() > 1)
    parsed.error = QString::fromStdString(msg::TooManyFiles(files.size()));
  if (parsed.error.isEmpty() && !files.isEmpty() && files.first().isEmpty())
    parsed.error = QString::fromLatin1(msg::kEmptyFile);
  if (parsed.error.isEmpty() && !files.isEmpty()) parsed.file = files.first();
  return parsed;
}

QString ProgramUsage() {
  return QString::fromStdString(msg::ProgramUsage());
}

}  // namespace lw
