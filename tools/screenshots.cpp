// Takes the README's pictures from the real windows: the main window holding
// a paused recipe of the sample postings (at its first size and at
// 1024x768), the Setup dialog and the splash.
// Usage: ladlewix-screenshots SAMPLE_INPUT OUTPUT_FOLDER
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>

#include "tests/ui/ui_support.h"
#include "ui/ingredients_grid.h"
#include "ui/load_form.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s SAMPLE_INPUT OUTPUT_FOLDER\n", argv[0]);
    return 2;
  }
  QTemporaryDir home;
  for (const char* var : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
    qputenv(var, home.path().toLocal8Bit());
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  InitWindowResources();
  const QString input = QFileInfo(argv[1]).absoluteFilePath();
  const QDir out(argv[2]);

  lw::uitest::Program p;
  lw::MainForm& w = *p.window;
  w.EditRecipe()->setChecked(true);
  lw::uitest::ModalAnswerer answers;
  answers.File(input);
  answers.File(p.Path("out.mmf"));
  w.Button("OpenButton")->trigger();
  // Some categories selected beside the recipe.
  for (int i = 0; i < w.List1()->count() && i < 9; i += 4) w.List1()->item(i)->setSelected(true);
  // The first ingredient clicked, so that the grid shows the list from its top.
  w.IngredientsBox()->setCurrentIndex(w.IngredientsBox()->model()->index(0, 2));
  w.FlushDisplay();
  QApplication::processEvents();
  bool ok = w.grab().save(out.filePath("main-window.png"));
  // The same recipe in a window as large as a 1024x768 screen: the fields,
  // the grid, the directions and the list take the room.
  w.resize(1024, 768);
  QApplication::processEvents();
  w.FlushDisplay();
  QApplication::processEvents();
  ok = w.grab().save(out.filePath("main-window-1024x768.png")) && ok;

  lw::SetupForm& setup = w.Setup();
  setup.show();
  QApplication::processEvents();
  ok = setup.grab().save(out.filePath("setup-dialog.png")) && ok;
  setup.hide();

  lw::LoadForm splash(setup);
  splash.Load();
  splash.Timer1().stop();
  splash.show();
  QApplication::processEvents();
  ok = splash.grab().save(out.filePath("splash.png")) && ok;
  std::fprintf(stderr, "%s\n", ok ? "saved" : "not saved");
  return ok ? 0 : 1;
}
