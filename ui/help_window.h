// The program's help: one HTML page in the resources, shown in a browser
// window that opens at its contents.
#pragma once

#include <QWidget>

#include "engine/port/switches.h"

class QTextBrowser;

namespace lw {

inline constexpr const char* kHelpPage = "qrc:/ladlewix/help/ladlewix.html";

class HelpWindow : public QWidget {
  Q_OBJECT
 public:
  explicit HelpWindow(QWidget* parent = nullptr, const SwitchTable& table = kSwitchTable);
  // Shows the window (or brings it to the front) at the contents.
  void ShowContents();
  QTextBrowser* Browser() const { return browser_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QTextBrowser* browser_;
};

}  // namespace lw
