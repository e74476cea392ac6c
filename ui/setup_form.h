// The Setup dialog: the posting separator and the eight option switches.
//
// The dialog is made once and only hidden after use, so its check boxes are
// the switches in force for the whole program: the engine asks them through
// OptionOn at every use.
#pragma once

#include <QDialog>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSettings;

namespace lw {

class SetupForm : public QDialog {
  Q_OBJECT
 public:
  explicit SetupForm(QSettings& settings, QWidget* parent = nullptr);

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
  bool OptionOn(const std::string& key) const;
  QCheckBox* Switch(const std::string& key) const;

  // Save: the separator as typed (even empty) and the switches, then hide.
  void SaveSettings();

  QLineEdit* SeperatorBox() const { return seperator_box_; }
  QPushButton* SaveButton() const { return save_button_; }
  QPushButton* CancelButton() const { return cancel_button_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  QSettings& settings_;
  std::string* seperator_ = nullptr;
  QLineEdit* seperator_box_;
  QCheckBox* boxes_[8];  // in the order of option::kAll
  QPushButton* save_button_;
  QPushButton* cancel_button_;
};

}  // namespace lw
