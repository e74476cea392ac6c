#include "ui/help_window.h"

#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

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
  show();
  raise();
  activateWindow();
}

}  // namespace lw
