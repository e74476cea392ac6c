#include "ui/help_window.h"

#include <QTextBrowser>
#include <QVBoxLayout>

#include "ui/port/main_window_port.h"

namespace lw {

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("HelpWindow");
  setWindowTitle(QString(kAppTitle) + " Help");
  resize(640, 520);
  browser_ = new QTextBrowser(this);
  browser_->setObjectName("HelpBrowser");
  browser_->setOpenExternalLinks(false);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(browser_);
}

void HelpWindow::ShowContents() {
  browser_->setSource(QUrl(kHelpPage));
  browser_->scrollToAnchor("contents");
  show();
  raise();
  activateWindow();
}

}  // namespace lw
