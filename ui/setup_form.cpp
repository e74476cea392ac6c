#include "ui/setup_form.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPushButton>
#include <QSettings>
#include <algorithm>
#include <cstring>

#include "ui/display_text.h"
#include "ui/port/main_window_port.h"
#include "ui/settings.h"
#include "ui/twips.h"

namespace lw {

namespace {

struct SwitchPlace {
  int frame;             // 0, 1, 2: Frame1, Frame2, Frame3
  const char* box_name;  // the check box's name on the form
  const char* label_name;
  int box_left, label_left, top;  // twips inside the frame
  const char* text;
};

// In the order of option::kAll.
constexpr SwitchPlace kPlaces[8] = {
    {0, "Check1_0", "Label2_0", 360, 660, 420, "No Title Found"},
    {0, "Check1_1", "Label2_2", 360, 660, 750, "No Categories Found"},
    {0, "Check1_2", "Label2_1", 360, 660, 1080, "Invalid Ingredient Amount"},
    {1, "Check2_0", "Label3_0", 240, 480, 360, "Remove Comment Lines"},
    {1, "Check2_1", "Label3_1", 240, 480, 690, "Remove 'No.' in Titles"},
    {1, "Check2_2", "Label3_2", 240, 510, 1020, "Remove Rec.Food.Recipe Comment Lines"},
    {2, "Check3_0", "Label4_0", 420, 720, 420, "Auto Compact Directions"},
    {2, "Check3_1", "Label4_1", 420, 720, 750, "Edit Meal-Master Recipes"},
};

constexpr int kCheckSize = 195;  // twips
constexpr int kLabelHeight = 255;

}  // namespace

SetupForm::SetupForm(QSettings& settings, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      settings_(settings) {
  setObjectName("SetupForm");
  setWindowTitle("Setup");
  setModal(true);
  setFixedSize(Twips(8550), Twips(4005));
  setFont(PlainFont());

  auto* label1 = new QLabel("Seperator String:", this);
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

  struct FramePlace {
    const char* name;
    const char* caption;
    int left, top, width, height;
  };
  constexpr FramePlace kFrames[3] = {
      {"Frame1", "Stop Auto Conversion When", 90, 510, 3705, 1665},
      {"Frame2", "Filters", 90, 2250, 3705, 1545},
      {"Frame3", "Misc", 3930, 510, 3705, 1665},
  };
  QGroupBox* frames[3];
  for (int i = 0; i < 3; ++i) {
    frames[i] = new QGroupBox(kFrames[i].caption, this);
    frames[i]->setObjectName(kFrames[i].name);
    frames[i]->setGeometry(
        TwipsRect(kFrames[i].left, kFrames[i].top, kFrames[i].width, kFrames[i].height));
    frames[i]->setFont(LabelFont());
  }
  for (int i = 0; i < 8; ++i) {
    const SwitchPlace& p = kPlaces[i];
    QGroupBox* frame = frames[p.frame];
    boxes_[i] = new QCheckBox(frame);
    boxes_[i]->setObjectName(p.box_name);
    boxes_[i]->setGeometry(TwipsRect(p.box_left, p.top, kCheckSize + 60, kCheckSize + 30));
    auto* label = new QLabel(p.text, frame);
    label->setObjectName(p.label_name);
    label->setFont(PlainFont());
    label->setGeometry(Twips(p.label_left), Twips(p.top) - 1,
                       frame->width() - Twips(p.label_left) - 4, Twips(kLabelHeight));
    // Clicking the text ticks its box, as people expect of a check box.
    label->setBuddy(boxes_[i]);
  }

  save_button_ = new QPushButton("Save", this);
  save_button_->setObjectName("SaveButton");
  save_button_->setGeometry(TwipsRect(5760, 3390, 855, 375));
  save_button_->setAutoDefault(false);
  cancel_button_ = new QPushButton("Cancel", this);
  cancel_button_->setObjectName("CancelButton");
  cancel_button_->setGeometry(TwipsRect(6780, 3390, 855, 375));
  cancel_button_->setAutoDefault(false);
  connect(save_button_, &QPushButton::clicked, this, &SetupForm::SaveSettings);
  connect(cancel_button_, &QPushButton::clicked, this, &QDialog::hide);
}

QCheckBox* SetupForm::Switch(const std::string& key) const {
  for (int i = 0; i < 8; ++i)
    if (key == option::kAll[i]) return boxes_[i];
  return nullptr;
}

bool SetupForm::OptionOn(const std::string& key) const {
  QCheckBox* box = Switch(key);
  return box && box->isChecked();
}

void SetupForm::FillSeparatorBox() {
  if (seperator_) seperator_box_->setText(ToDisplay(*seperator_));
}

void SetupForm::LoadSplashSettings() {
  ConversionOptions options = LoadSettings(settings_, SettingsReader::Splash);
  for (int i = 0; i < 8; ++i) boxes_[i]->setChecked(options.On(option::kAll[i]));
}

void SetupForm::LoadMainSettings(std::string& seperator) {
  ConversionOptions options = LoadSettings(settings_, SettingsReader::MainWindow);
  seperator = options.seperator;
  for (int i = 0; i < 8; ++i) boxes_[i]->setChecked(options.On(option::kAll[i]));
}

void SetupForm::SaveSettings() {
  ConversionOptions options;
  options.seperator = FromDisplay(seperator_box_->text());
  for (int i = 0; i < 8; ++i) options.Set(option::kAll[i], boxes_[i]->isChecked());
  if (seperator_) *seperator_ = options.seperator;
  if (!lw::SaveSettings(settings_, options))
    QMessageBox::warning(this, kAppTitle,
                         "The settings could not be stored; they are in force until the "
                         "program ends.");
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

}  // namespace lw
