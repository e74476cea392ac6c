#include "ui/view_form.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include "engine/port/messages.h"
#include "store/text_codec.h"
#include "ui/dialog_keys.h"
#include "ui/display_text.h"
#include "ui/twips.h"

namespace lw {

ViewForm::ViewForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint) {
  setObjectName("ViewForm");
  setWindowTitle(msg::kViewCaption);
  setModal(true);
  setFixedSize(Twips(8070), Twips(4110));
  move(Twips(3345), Twips(1575));  // its place on the screen, not centred
  setFont(PlainFont());
  text1_ = new QPlainTextEdit(this);
  text1_->setObjectName("Text1");
  text1_->setGeometry(TwipsRect(0, 210, 8025, 3375));
  text1_->setFont(FieldFont());
  // Long lines wrap at the box's width: the box scrolls up and down only.
  text1_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  text1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Tab moves to the buttons: a TAB typed into the posting would reach the
  // recipe file when it is reconverted.
  text1_->setTabChangesFocus(true);
  const char* captions[2] = {msg::kExitWithoutReconversion, msg::kReconvertCaption};
  const QRect places[2] = {TwipsRect(5790, 3660, 2235, 435), TwipsRect(0, 3660, 2415, 435)};
  for (int i = 0; i < 2; ++i) {
    command1_[i] = new QPushButton(captions[i], this);
    command1_[i]->setObjectName(QString("Command1_%1").arg(i));
    command1_[i]->setGeometry(places[i]);
    // Enter presses the focused button (keyPressEvent); leaving without
    // reconversion is the default, which changes nothing.
    command1_[i]->setAutoDefault(false);
    command1_[i]->setDefault(i == 0);
    connect(command1_[i], &QPushButton::clicked, this, [this, i] { Command1Click(i); });
  }
}

void ViewForm::ClearText() {
  text_.clear();
  box_current_ = false;
}

void ViewForm::AppendText(const std::string& text) {
  TakeEdits();
  text_ += text;
  box_current_ = false;
}

void ViewForm::AppendLine(std::string_view line) {
  TakeEdits();
  text_.append(line).append("\r\n");
  box_current_ = false;
}

std::string ViewForm::Text() {
  TakeEdits();
  return text_;
}

void ViewForm::SyncBox(TextCode code) {
  const TextCode shown = ShownCode(text_, code);
  if (box_current_ && shown == shown_code_) return;
  TakeEdits();
  shown_code_ = ShownCode(text_, code);
  text1_->setPlainText(ToDisplayLines(text_, shown_code_));
  shown_ = text1_->toPlainText();
  box_current_ = true;
}

void ViewForm::TakeEdits() {
  if (!box_current_) return;
  QString now = text1_->toPlainText();
  if (now == shown_) return;
  // The window is never left with a character the code cannot hold
  // (Command1Click), so an edit always has its bytes.
  EncodedText edited = FromDisplayLines(now, shown_code_);
  if (!edited.Ok()) return;
  text_ = std::move(edited.bytes);
  shown_ = now;
}

void ViewForm::ShowModal(TextCode code) {
  SyncBox(code);
  exec();
  TakeEdits();
}

void ViewForm::Command1Click(int index) {
  // A character the posting's code cannot hold would be written as another:
  // the text stays as typed, and the window open, until it is changed.
  if (box_current_) {
    if (auto c = FirstUnwritable(text1_->toPlainText(), shown_code_)) {
      QMessageBox::warning(this, msg::kUnwritableCharacterTitle,
                           QString::fromStdString(
                               msg::UnwritableCharacter(CharacterName(*c), CodeName(shown_code_))));
      return;
    }
  }
  ReConvert = index == 1 ? -1 : 0;
  hide();
}

void ViewForm::closeEvent(QCloseEvent* event) {
  // The close box leaves the window as "Exit without Reconversion" does; the
  // text and its edits stay.
  event->ignore();
  Command1Click(0);
}

void ViewForm::reject() {
  Command1Click(0);
}

void ViewForm::keyPressEvent(QKeyEvent* event) {
  if (PressOnEnter(*this, *event, command1_[0])) return;
  QDialog::keyPressEvent(event);
}

}  // namespace lw
