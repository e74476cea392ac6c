// LadleWix Converter: the desktop program. The splash reads the settings and
// after a second brings up the main window.
#include <QApplication>
#include <QSettings>
#include <memory>

#include "store/database.h"
#include "ui/load_form.h"
#include "ui/main_form.h"
#include "ui/settings.h"
#include "ui/setup_form.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("LadleWix");
  QApplication::setOrganizationName("LadleWix");
  // The program ends through its main window (its close or File, Exit), not
  // when the splash closes.
  QApplication::setQuitOnLastWindowClosed(false);
  Q_INIT_RESOURCE(ladlewix);

  std::unique_ptr<QSettings> settings = lw::OpenUserSettings();
  lw::SetupForm setup(*settings);
  lw::LoadForm splash(setup);
  lw::MainForm main_form(lw::DefaultDatabasePath(), *settings, setup);
  bool loading = false;
  splash.SetShowMain([&] {
    if (loading) return;
    if (!main_form.Loaded()) {
      loading = true;
      bool loaded = main_form.Load();
      loading = false;
      if (!loaded) {
        splash.close();
        QCoreApplication::exit(1);
        return;
      }
    }
    main_form.SetSplash(&splash);
    main_form.show();
    main_form.raise();
    main_form.activateWindow();
  });
  splash.Load();
  splash.show();
  return app.exec();
}
