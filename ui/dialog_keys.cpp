#include "ui/dialog_keys.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>

namespace lw {

bool PressOnEnter(QDialog& dialog, QKeyEvent& key, QPushButton* default_button) {
  if (key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter) return false;
  if (key.modifiers() & ~Qt::KeypadModifier) return false;
  auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
  QPushButton* button = focused && focused->window() == &dialog ? focused : default_button;
  if (!button || !button->isVisible() || !button->isEnabled()) return false;
  button->click();
  return true;
}

}  // namespace lw
