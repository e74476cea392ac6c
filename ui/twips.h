// Window layout in the units the forms are drawn in: twips, 1/1440 inch, so
// 15 twips make one device-independent pixel at 96 dpi.
#pragma once

#include <QFont>
#include <QRect>
#include <QString>

class QPaintEvent;
class QWidget;

namespace lw {

inline constexpr int kTwipsPerPixel = 15;

constexpr int Twips(int twips) {
  return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel;
}
inline QRect TwipsRect(int left, int top, int width, int height) {
  return QRect(Twips(left), Twips(top), Twips(width), Twips(height));
}

// The forms' fonts, with their nearest fallbacks on this system.
QFont LabelFont();  // bold "MS Sans Serif" 8.25 pt
QFont PlainFont();  // "MS Sans Serif" 8.25 pt
QFont FieldFont();  // "Courier New" 8.25 pt

// True for a paint of the whole window, as when it is shown or uncovered; a
// control that repaints itself or a focus change between controls paints only
// a part of it.
bool IsWindowPaint(const QWidget& window, const QPaintEvent& event);

}  // namespace lw
