// ladlewix-convert: the batch converter's command line.
#include <QCoreApplication>
#include <cstdio>
#include <string>

#include "cli/batch_convert.h"
#include "engine/port/messages.h"

namespace {

int Convert(int argc, char** argv) {
  std::string error;
  std::optional<lw::BatchOptions> options = lw::ParseBatchArguments(argc, argv, &error);
  if (!options) {
    std::fprintf(stderr, "%s: %s\n%s\n", lw::msg::kConverterName, error.c_str(),
                 lw::msg::TryHelp(lw::msg::kConverterName).c_str());
    return lw::kExitUsage;
  }
  if (options->help) {
    std::fputs(lw::BatchUsage().c_str(), stdout);
    return lw::kExitConverted;
  }
  if (options->version) {
    std::printf("%s\n", lw::msg::VersionLine(lw::msg::kConverterName).c_str());
    return lw::kExitConverted;
  }
  // Qt Sql needs an application object. It gets no arguments of ours: the
  // paths and the separator stay bytes and never pass through QString.
  int qt_argc = 1;
  char* qt_argv[] = {argv[0], nullptr};
  QCoreApplication app(qt_argc, qt_argv);
  // The same names as the desktop program, so both find the same per-user
  // folder when the program's own folder is not writable.
  QCoreApplication::setApplicationName("LadleWix");
  QCoreApplication::setOrganizationName("LadleWix");
  return lw::RunBatchConversion(*options, stderr);
}

}  // namespace

int main(int argc, char** argv) {
  return lw::ReportInternalErrors([&] { return Convert(argc, argv); }, stderr);
}
