#include "ui/setup_form.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/port/main_window_port.h"
#include "engine/port/messages.h"
#include "store/settings.h"
#include "store/text_codec.h"
#include "ui/dialog_keys.h"
#include "ui/display_text.h"
#include "ui/twips.h"

namespace lw {

namespace {

// The group boxes of the first three groups stand where the dialog has always
// shown them; inside a box the switches follow one another kRowPitch apart,
// from the box's first row.
struct FramePlace {
  const char* group;
  int left, top, width, height;         // twips in the dialog
  int box_left, label_left, first_top;  // twips in the box
};
constexpr FramePlace kFramePlaces[] = {
    {"stop", 90, 510, 3705, 1665, 360, 660, 420},
    {"filters", 90, 2250, 3705, 1545, 240, 480, 360},
    {"misc", 3930, 510, 3705, 1665, 420, 720, 420},
};
constexpr int kRowPitch = 330;
// A box of any other group goes into the column that ends higher, this far
// below its last box, with the inner places of "filters"; its height is the
// first row, the rows and this margin below the last.
constexpr int kColumnLefts[] = {90, 3930};
constexpr int kFrameWidth = 3705;
constexpr int kFrameGap = 75;
constexpr int kFrameBottomMargin = 525;
constexpr FramePlace kFurtherFrame = {nullptr, 0, 0, kFrameWidth, 0, 240, 480, 360};
// The Save and Cancel buttons stand at the bottom of the right column, at
// least kButtonsGap below its lowest box; the dialog ends kButtonsMargin below
// them and kColumnMargin below the left column's lowest box.
constexpr int kButtonsTop = 3390;
constexpr int kButtonsGap = 120;
constexpr int kButtonHeight = 375;
constexpr int kDialogWidth = 8550;
constexpr int kDialogHeight = 4005;
constexpr int kButtonsMargin = kDialogHeight - kButtonsTop - kButtonHeight;
constexpr int kColumnMargin = 210;

constexpr int kCheckSize = 195;  // twips
constexpr int kLabelHeight = 255;

// The numeric settings stand in the right column's top row, beside the
// separator, one under another.
constexpr int kNumberLabelLeft = 3930;
constexpr int kNumberLabelWidth = 2475;
constexpr int kNumberBoxLeft = 6510;
constexpr int kNumberBoxWidth = 1125;
constexpr int kNumberTop = 120;
constexpr int kNumberHeight = 285;

// The separator is compared with the input's lines byte for byte; it is kept
// in the code it has always been typed in.
constexpr TextCode kSeparatorCode = TextCode::Windows1252;

}  // namespace

SetupForm::SetupForm(QSettings& settings, const SwitchTable& table, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      settings_(settings),
      table_(table) {
  setObjectName("SetupForm");
  setWindowTitle(msg::kSetupCaption);
  setModal(true);
  setFont(PlainFont());

  auto* label1 = new QLabel(msg::kSeparatorLabel, this);
  label1->setObjectName("Label1");
  QRect label_box = TwipsRect(300, 150, 1215, 255);
  // A wider fallback font grows the label to the left, towards the margin.
  int needed = label1->sizeHint().width();
  if (needed > label_box.width()) label_box.setLeft(std::max(2, label_box.right() + 1 - needed));
  label1->setGeometry(label_box);
  label1->setAlignment(Qt::AlignRight | Qt::AlignTop);
  seperator_box_ = new QLineEdit(this);
  seperator_box_->setObjectName("SeperatorBox");
  seperator_box_->setGeometry(TwipsRect(1560, 120, 2235, 285));

  int number_row = 0;
  for (const NumberSettingInfo& n : kNumberSettings) {
    const int top = kNumberTop + number_row * kRowPitch;
    auto* label = new QLabel(n.label, this);
    label->setObjectName(QStringLiteral("NumberLabel%1").arg(number_row));
    label->setGeometry(TwipsRect(kNumberLabelLeft, top + 30, kNumberLabelWidth, kLabelHeight));
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    auto* box = new QSpinBox(this);
    box->setObjectName(QString::fromLatin1(n.key));
    box->setRange(n.least, n.most);
    box->setValue(n.default_value);
    box->setGeometry(TwipsRect(kNumberBoxLeft, top, kNumberBoxWidth, kNumberHeight));
    label->setBuddy(box);
    number_boxes_.push_back(box);
    ++number_row;
  }

  // The group boxes, in the table's order of groups, each with its switches
  // in the table's order. The first three groups' boxes have their places;
  // the others are placed after them.
  boxes_.assign(table_.switches.size(), nullptr);
  std::vector<std::vector<size_t>> members(table_.groups.size());
  std::vector<FramePlace> places(table_.groups.size(), kFurtherFrame);
  std::vector<bool> placed(table_.groups.size(), false);
  int column_bottoms[2] = {0, 0};
  for (size_t g = 0; g < table_.groups.size(); ++g) {
    for (size_t i = 0; i < table_.switches.size(); ++i)
      if (std::strcmp(table_.switches[i].group, table_.groups[g].id) == 0) members[g].push_back(i);
    for (const FramePlace& p : kFramePlaces)
      if (std::strcmp(p.group, table_.groups[g].id) == 0) {
        places[g] = p;
        placed[g] = true;
      }
  }
  auto room = [&](size_t g) {
    return places[g].first_top + (static_cast<int>(members[g].size()) - 1) * kRowPitch +
           kFrameBottomMargin;
  };
  for (size_t g = 0; g < places.size(); ++g) {
    if (!placed[g] || members[g].empty()) continue;
    places[g].height = std::max(places[g].height, room(g));
    int& bottom = column_bottoms[places[g].left < kColumnLefts[1] ? 0 : 1];
    bottom = std::max(bottom, places[g].top + places[g].height);
  }
  for (size_t g = 0; g < places.size(); ++g) {
    if (placed[g] || members[g].empty()) continue;
    const int column = column_bottoms[1] < column_bottoms[0] ? 1 : 0;
    places[g].left = kColumnLefts[column];
    places[g].top = column_bottoms[column] + kFrameGap;
    places[g].height = room(g);
    column_bottoms[column] = places[g].top + places[g].height;
  }

  for (size_t g = 0; g < places.size(); ++g) {
    if (members[g].empty()) continue;
    const FramePlace& place = places[g];
    auto* frame = new QGroupBox(table_.groups[g].caption, this);
    frame->setObjectName(QStringLiteral("Frame%1").arg(g + 1));
    frame->setGeometry(TwipsRect(place.left, place.top, place.width, place.height));
    frame->setFont(LabelFont());
    for (size_t row = 0; row < members[g].size(); ++row) {
      const size_t i = members[g][row];
      const int top = place.first_top + static_cast<int>(row) * kRowPitch;
      auto* box = new QCheckBox(frame);
      box->setObjectName(QStringLiteral("Check%1_%2").arg(g + 1).arg(row));
      box->setGeometry(TwipsRect(place.box_left, top, kCheckSize + 60, kCheckSize + 30));
      auto* label = new QLabel(table_.switches[i].label, frame);
      label->setObjectName(QStringLiteral("Label%1_%2").arg(g + 2).arg(row));
      label->setFont(PlainFont());
      label->setGeometry(Twips(place.label_left), Twips(top) - 1,
                         frame->width() - Twips(place.label_left) - 4, Twips(kLabelHeight));
      // Clicking the text ticks its box, as people expect of a check box.
      label->setBuddy(box);
      boxes_[i] = box;
    }
  }
  const int buttons_top = std::max(kButtonsTop, column_bottoms[1] + kButtonsGap);
  setFixedSize(Twips(kDialogWidth), Twips(std::max(buttons_top + kButtonHeight + kButtonsMargin,
                                                   column_bottoms[0] + kColumnMargin)));

  save_button_ = new QPushButton(msg::kSaveCaption, this);
  save_button_->setObjectName("SaveButton");
  save_button_->setGeometry(TwipsRect(5760, buttons_top, 855, kButtonHeight));
  // Enter presses the focused button, and Save anywhere else
  // (keyPressEvent).
  save_button_->setAutoDefault(false);
  save_button_->setDefault(true);
  cancel_button_ = new QPushButton(msg::kCancelCaption, this);
  cancel_button_->setObjectName("CancelButton");
  cancel_button_->setGeometry(TwipsRect(6780, buttons_top, 855, kButtonHeight));
  cancel_button_->setAutoDefault(false);
  connect(save_button_, &QPushButton::clicked, this, &SetupForm::SaveSettings);
  connect(cancel_button_, &QPushButton::clicked, this, &QDialog::hide);
}

QCheckBox* SetupForm::Switch(const std::string& key) const {
  for (size_t i = 0; i < boxes_.size(); ++i)
    if (key == table_.switches[i].key) return boxes_[i];
  return nullptr;
}

QSpinBox* SetupForm::NumberBox(const std::string& key) const {
  for (size_t i = 0; i < number_boxes_.size(); ++i)
    if (key == kNumberSettings[i].key) return number_boxes_[i];
  return nullptr;
}

int SetupForm::NumberSetting(const std::string& key) const {
  if (QSpinBox* box = NumberBox(key)) return box->value();
  const NumberSettingInfo* n = FindNumberSetting(key);
  return n ? n->default_value : 0;
}

void SetupForm::ShowSwitches(const ConversionOptions& options) {
  for (size_t i = 0; i < boxes_.size(); ++i)
    boxes_[i]->setChecked(options.On(table_.switches[i].key));
  for (size_t i = 0; i < number_boxes_.size(); ++i)
    number_boxes_[i]->setValue(options.Number(kNumberSettings[i].key));
}

bool SetupForm::OptionOn(std::string_view key) const {
  for (size_t i = 0; i < boxes_.size(); ++i)
    if (key == table_.switches[i].key) return boxes_[i]->isChecked();
  return false;
}

void SetupForm::FillSeparatorBox() {
  if (seperator_) seperator_box_->setText(DecodeText(*seperator_, kSeparatorCode));
}

void SetupForm::LoadSplashSettings() {
  ShowSwitches(LoadSettings(settings_, SettingsReader::Splash, table_));
}

void SetupForm::LoadMainSettings(std::string& seperator) {
  ConversionOptions options = LoadSettings(settings_, SettingsReader::MainWindow, table_);
  seperator = options.seperator;
  ShowSwitches(options);
}

void SetupForm::SaveSettings() {
  // Nothing is stored while a box holds what cannot be kept: a number out of
  // its box's range would leave the old value in force without a word, and a
  // character of the separator that has no byte would be another.
  for (size_t i = 0; i < number_boxes_.size(); ++i) {
    QSpinBox* box = number_boxes_[i];
    if (box->hasAcceptableInput()) continue;
    const NumberSettingInfo& n = kNumberSettings[i];
    const std::string caption(SettingName(n));
    QMessageBox::warning(
        this, kAppTitle,
        QString::fromStdString(msg::NumberBelowRange("\"" + caption + "\"", n.least, n.most)));
    box->setFocus();
    return;
  }
  EncodedText separator = EncodeText(seperator_box_->text(), kSeparatorCode);
  if (!separator.Ok()) {
    QMessageBox::warning(
        this, msg::kUnwritableCharacterTitle,
        QString::fromStdString(msg::SeparatorNotSaved(CharacterName(*separator.unwritable))));
    seperator_box_->setFocus();
    return;
  }
  ConversionOptions options(table_);
  options.seperator = std::move(separator.bytes);
  for (size_t i = 0; i < boxes_.size(); ++i)
    options.Set(table_.switches[i].key, boxes_[i]->isChecked());
  for (size_t i = 0; i < number_boxes_.size(); ++i)
    options.numbers[kNumberSettings[i].key] = number_boxes_[i]->value();
  if (seperator_) *seperator_ = options.seperator;
  if (!lw::SaveSettings(settings_, options, table_))
    QMessageBox::warning(this, kAppTitle, msg::kSettingsNotStored);
  hide();
}

void SetupForm::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  // The box shows the separator in force each time the dialog is drawn anew:
  // an edit that was not saved is gone once the dialog is uncovered.
  if (IsWindowPaint(*this, *event)) FillSeparatorBox();
}

void SetupForm::showEvent(QShowEvent* event) {
  FillSeparatorBox();
  QDialog::showEvent(event);
}

void SetupForm::closeEvent(QCloseEvent* event) {
  // The close box acts as Cancel: the dialog is hidden, never destroyed.
  event->ignore();
  hide();
}

void SetupForm::reject() {
  hide();
}

void SetupForm::keyPressEvent(QKeyEvent* event) {
  if (PressOnEnter(*this, *event, save_button_)) return;
  QDialog::keyPressEvent(event);
}

}  // namespace lw
