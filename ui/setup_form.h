// The Setup dialog: the posting separator, the numeric settings and the
// option switches of the switch table, a group box for each group.
//
// The dialog is made once and only hidden after use, so its check boxes are
// the switches in force for the whole program: the engine asks them through
// OptionOn at every use.
#pragma once

#include <QDialog>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/port/switches.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSettings;
class QSpinBox;

namespace lw {

struct ConversionOptions;

class SetupForm : public QDialog {
  Q_OBJECT
 public:
  explicit SetupForm(QSettings& settings, const SwitchTable& table = kSwitchTable,
                     QWidget* parent = nullptr);

  // The splash window's reading of the settings: defaults on first start,
  // the switches into the boxes, an empty stored separator repaired.
  void LoadSplashSettings();
  // The main window's reading: defaults on first start, the separator into
  // `seperator`, the switches into the boxes.
  void LoadMainSettings(std::string& seperator);

  // The separator in force (the main window's), shown when the dialog paints
  // and replaced by Save.
  void BindSeparator(std::string* seperator) { seperator_ = seperator; }
  // The File menu's Setup fills the box before showing the dialog.
  void FillSeparatorBox();

  // True when the box of that settings key is ticked; false for an unknown key.
  bool OptionOn(std::string_view key) const;
  QCheckBox* Switch(const std::string& key) const;
  // The value in the box of a numeric setting (kNumberSettings); the
  // setting's default for an unknown key.
  int NumberSetting(const std::string& key) const;
  QSpinBox* NumberBox(const std::string& key) const;

  // Save: the separator as typed (even empty) and the switches, then hide.
  void SaveSettings();

  QLineEdit* SeperatorBox() const { return seperator_box_; }
  QPushButton* SaveButton() const { return save_button_; }
  QPushButton* CancelButton() const { return cancel_button_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void reject() override;

 private:
  void ShowSwitches(const ConversionOptions& options);

  QSettings& settings_;
  const SwitchTable table_;
  std::string* seperator_ = nullptr;
  QLineEdit* seperator_box_;
  std::vector<QCheckBox*> boxes_;        // in the order of the table's switches
  std::vector<QSpinBox*> number_boxes_;  // in the order of kNumberSettings
  QPushButton* save_button_;
  QPushButton* cancel_button_;
};

}  // namespace lw
