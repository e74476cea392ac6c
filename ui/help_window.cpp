#include "ui/help_window.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "engine/port/messages.h"
#include "ui/switch_listing.h"

namespace lw {

namespace {

// The page from the resources, with the switch list put in.
class HelpBrowser : public QTextBrowser {
 public:
  HelpBrowser(const SwitchTable& table, QWidget* parent) : QTextBrowser(parent), table_(table) {}

  QVariant loadResource(int type, const QUrl& name) override {
    QVariant page = QTextBrowser::loadResource(type, name);
    if (type != QTextDocument::HtmlResource || name != QUrl(kHelpPage)) return page;
    QString html = QString::fromUtf8(page.toByteArray());
    html.replace(QLatin1String(kHtmlSwitchesMark), QString::fromStdString(SwitchListHtml(table_)));
    return html;
  }

 private:
  const SwitchTable table_;
};

}  // namespace

HelpWindow::HelpWindow(QWidget* parent, const SwitchTable& table) : QWidget(parent, Qt::Window) {
  setObjectName("HelpWindow");
  setWindowTitle(QString::fromStdString(msg::HelpCaption()));
  resize(640, 520);
  browser_ = new HelpBrowser(table, this);
  browser_->setObjectName("HelpBrowser");
  browser_->setOpenExternalLinks(false);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(browser_);
}

void HelpWindow::ShowContents() {
  browser_->setSource(QUrl(kHelpPage));
  browser_->scrollToAnchor("contents");
  // The whole window on the screen, its frame included, on a small screen
  // too.
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect room = screen->availableGeometry();
    const QSize frame = frameGeometry().size() - geometry().size();
    resize(std::min(width(), room.width() - frame.width()),
           std::min(height(), room.height() - frame.height()));
    QRect place = frameGeometry();
    place.moveTop(std::max(room.top(), std::min(place.top(), room.bottom() - place.height())));
    place.moveLeft(std::max(room.left(), std::min(place.left(), room.right() - place.width())));
    move(place.topLeft());
  }
  show();
  raise();
  activateWindow();
}

void HelpWindow::keyPressEvent(QKeyEvent* event) {
  // Escape closes the page, as it does a dialog (the browser leaves it to
  // its window).
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace lw
