// The original-posting window: the whole text of the current posting, which
// the user may edit and have converted again.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/text_code.h"

class QPlainTextEdit;
class QPushButton;

namespace lw {

class ViewForm : public QDialog {
  Q_OBJECT
 public:
  explicit ViewForm(QWidget* parent = nullptr);

  // -1 when the window was left with "Reconvert", 0 otherwise.
  int16_t ReConvert = 0;

  // The posting text as bytes. The reader appends line by line while a run
  // is busy, so the text is collected here and put into the box only when
  // the window is shown; what the user did not edit comes back unchanged.
  void ClearText();
  void AppendText(const std::string& text);
  void AppendLine(std::string_view line);  // the line, then CR LF
  std::string Text();

  // Shows the window modally with the current text, read in the posting's
  // code (see ui/display_text.h).
  void ShowModal(TextCode code);

  QPlainTextEdit* Text1() const { return text1_; }
  QPushButton* Command1(int index) const { return command1_[index]; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void reject() override;

 private:
  void Command1Click(int index);
  // Puts the collected text into the box when it is behind or shown in
  // another code.
  void SyncBox(TextCode code);
  // Takes the user's edits of the box back into the collected text.
  void TakeEdits();

  QPlainTextEdit* text1_;
  QPushButton* command1_[2];
  std::string text_;
  bool box_current_ = false;                     // the box shows text_
  QString shown_;                                // what the box showed when it was filled
  TextCode shown_code_ = TextCode::Windows1252;  // the code the box shows text_ in
};

}  // namespace lw
