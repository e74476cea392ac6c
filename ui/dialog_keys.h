// Enter in the dialogs: it presses the button that has the focus, and the
// dialog's default button from anywhere else. Qt's own handling makes the
// last focused button the default for the next opening too; the dialogs are
// only hidden after use, so a Cancel pressed once would take every later
// Enter.
#pragma once

class QDialog;
class QKeyEvent;
class QPushButton;

namespace lw {

// True when the key was Enter or Return and a button has been pressed.
bool PressOnEnter(QDialog& dialog, QKeyEvent& key, QPushButton* default_button);

}  // namespace lw
