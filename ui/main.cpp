// LadleWix Converter: the desktop program. The splash reads the settings and
// after a second brings up the main window. `ladlewix FILE` (how a desktop
// entry opens a file with the program) then starts a conversion of FILE.
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "engine/port/messages.h"
#include "store/database.h"
#include "store/settings.h"
#include "ui/load_form.h"
#include "ui/main_form.h"
#include "ui/program_arguments.h"
#include "ui/setup_form.h"

int main(int argc, char* argv[]) {
  // --help and --version answer before the application object exists, so
  // that they work without a display.
  QStringList raw;
  for (int i = 1; i < argc; ++i) raw << QString::fromLocal8Bit(argv[i]);
  const lw::ProgramArguments early = lw::ParseProgramArguments(raw);
  if (early.help) {
    std::fputs(lw::ProgramUsage().toLocal8Bit().constData(), stdout);
    return lw::kProgramEnded;
  }
  if (early.version) {
    std::printf("%s\n", lw::msg::VersionLine(lw::msg::kProgramName).c_str());
    return lw::kProgramEnded;
  }

  QApplication app(argc, argv);
  QApplication::setApplicationName("LadleWix");
  QApplication::setOrganizationName("LadleWix");
  QGuiApplication::setDesktopFileName(QStringLiteral(LW_APP_ID));
  // The program ends through its main window (its close or File, Exit), not
  // when the splash closes.
  QApplication::setQuitOnLastWindowClosed(false);
  Q_INIT_RESOURCE(ladlewix);

  // Read again without Qt's own options, which QApplication has taken out.
  const lw::ProgramArguments arguments =
      lw::ParseProgramArguments(QApplication::arguments().mid(1));
  if (!arguments.error.isEmpty()) {
    std::fprintf(stderr, "%s: %s\n%s\n", lw::msg::kProgramName,
                 arguments.error.toLocal8Bit().constData(),
                 lw::msg::TryHelp(lw::msg::kProgramName).c_str());
    return lw::kProgramUsage;
  }
  // The caption shows the input's path: a relative FILE is made whole.
  const std::string start_file =
      arguments.file.isEmpty()
          ? std::string()
          : QFile::encodeName(QFileInfo(arguments.file).absoluteFilePath()).toStdString();

  std::unique_ptr<QSettings> settings = lw::OpenUserSettings();
  lw::SetupForm setup(*settings);
  lw::LoadForm splash(setup);
  lw::MainForm main_form(lw::DefaultDatabasePath(), *settings, setup);
  bool loading = false;
  bool file_started = false;
  splash.SetShowMain([&] {
    if (loading) return;
    if (!main_form.Loaded()) {
      loading = true;
      bool loaded = main_form.Load();
      loading = false;
      if (!loaded) {
        splash.close();
        QCoreApplication::exit(lw::kProgramStoreFailed);
        return;
      }
    }
    main_form.SetSplash(&splash);
    main_form.show();
    main_form.raise();
    main_form.activateWindow();
    // Once, from the event loop: the splash's timer fires again while the
    // run waits for the user.
    if (!start_file.empty() && !file_started) {
      file_started = true;
      QTimer::singleShot(0, &main_form, [&] { main_form.StartConversionOf(start_file); });
    }
  });
  splash.Load();
  splash.show();
  return app.exec();
}
