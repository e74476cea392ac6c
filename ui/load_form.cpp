#include "ui/load_form.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

#include "engine/port/main_window_port.h"
#include "engine/port/messages.h"
#include "store/settings.h"
#include "ui/setup_form.h"
#include "ui/twips.h"

namespace lw {

namespace {
constexpr int kFrameWidth = 6;  // the black frame line around the splash
}

LoadForm::LoadForm(SetupForm& setup, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), setup_(setup) {
  setObjectName("LoadForm");
  setFixedSize(Twips(6750), Twips(4500));
  setAttribute(Qt::WA_OpaquePaintEvent);

  struct LabelPlace {
    QRect box;
    const char* family;
    double points;
    bool bold, italic;
    QColor color;
    Qt::Alignment align;
  };
  const LabelPlace places[3] = {
      {TwipsRect(450, 90, 5955, 705), "Times New Roman", 36, true, true, QColor(0, 0, 255),
       Qt::AlignLeft | Qt::AlignTop},
      {TwipsRect(5370, 870, 885, 390), "Times New Roman", 18, true, false, Qt::black,
       Qt::AlignRight | Qt::AlignTop},
      {TwipsRect(3990, 4230, 2745, 225), "Arial", 8.25, false, false, QColor(64, 64, 64),
       Qt::AlignLeft | Qt::AlignTop},
  };
  const char* texts[3] = {kAppTitle, "", msg::kSplashLine};
  for (int i = 0; i < 3; ++i) {
    label1_[i] = new QLabel(texts[i], this);
    label1_[i]->setObjectName(QString("Label1_%1").arg(i));
    QFont font;
    font.setFamilies({places[i].family, i == 2 ? "DejaVu Sans" : "DejaVu Serif"});
    font.setPointSizeF(places[i].points);
    font.setBold(places[i].bold);
    font.setItalic(places[i].italic);
    label1_[i]->setFont(font);
    QPalette palette = label1_[i]->palette();
    palette.setColor(QPalette::WindowText, places[i].color);
    label1_[i]->setPalette(palette);
    label1_[i]->setAlignment(places[i].align);
    label1_[i]->setAttribute(Qt::WA_TranslucentBackground);
    label1_[i]->setGeometry(places[i].box);
  }
  // The product name keeps to its box when the fallback face is wider.
  QLabel* name = label1_[0];
  QFont font = name->font();
  while (font.pointSizeF() > 12 &&
         QFontMetrics(font).horizontalAdvance(name->text()) > name->width() - 4)
    font.setPointSizeF(font.pointSizeF() - 1);
  name->setFont(font);

  timer1_.setObjectName("Timer1");
  timer1_.setInterval(1000);
  connect(&timer1_, &QTimer::timeout, this, [this] {
    if (show_main_) show_main_();
  });
}

void LoadForm::Load() {
  // 1. The settings (the Setup dialog already exists, hidden).
  RegistryName = kRegistryName;
  RegistrySub = kRegistrySub;
  setup_.LoadSplashSettings();
  // 2. Centre on the screen.
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect area = screen->geometry();
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
  }
  // 3. The version label grows to fit its text, keeping its right edge.
  QLabel* version = label1_[1];
  version->setText(QString::fromStdString(msg::SplashVersion()));
  QRect box = version->geometry();
  QSize needed = version->sizeHint();
  if (needed.width() > box.width()) box.setLeft(box.right() + 1 - needed.width());
  if (needed.height() > box.height()) box.setHeight(needed.height());
  version->setGeometry(box);
  // 4.
  timer1_.start();
}

void LoadForm::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The picture needs the SVG image plugin; without it a plain ground.
  if (picture_.isNull()) picture_ = QPixmap(QStringLiteral(":/ladlewix/icons/splash.svg"));
  if (!picture_.isNull())
    painter.drawPixmap(rect(), picture_);
  else
    painter.fillRect(rect(), QColor(236, 232, 220));
  QPen frame(Qt::black, kFrameWidth);
  frame.setJoinStyle(Qt::MiterJoin);
  painter.setPen(frame);
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(
      rect().adjusted(kFrameWidth / 2, kFrameWidth / 2, -kFrameWidth / 2, -kFrameWidth / 2));
}

void LoadForm::closeEvent(QCloseEvent* event) {
  timer1_.stop();
  QWidget::closeEvent(event);
}

}  // namespace lw
