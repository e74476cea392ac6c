#include "ui/twips.h"

#include <QFontInfo>
#include <QPaintEvent>
#include <QWidget>

namespace lw {

namespace {
QFont MakeFont(const QStringList& families, double points, bool bold) {
  QFont font;
  font.setFamilies(families);
  font.setPointSizeF(points);
  font.setBold(bold);
  return font;
}
}  // namespace

QFont LabelFont() {
  QFont font = MakeFont({"MS Sans Serif", "Microsoft Sans Serif", "DejaVu Sans"}, 8.25, true);
  // The fallback is wider than the forms' font; its condensed face fits
  // the labels' boxes.
  if (!QFontInfo(font).family().contains("MS Sans Serif")) font.setStretch(QFont::Condensed);
  return font;
}

QFont PlainFont() {
  return MakeFont({"MS Sans Serif", "Microsoft Sans Serif", "DejaVu Sans Condensed", "DejaVu Sans"},
                  8.25, false);
}

QFont FieldFont() {
  QFont font = MakeFont({"Courier New", "DejaVu Sans Mono", "Liberation Mono"}, 8.25, false);
  font.setStyleHint(QFont::Monospace);
  return font;
}

bool IsWindowPaint(const QWidget& window, const QPaintEvent& event) {
  // Only a paint of the whole window: showing it, or uncovering it. Moving
  // the focus between two controls repaints the part around both, and that
  // must not count, or a click on a button would refill the dialog (or take
  // the focus back) between the button's press and its release.
  return event.rect().contains(window.rect());
}

}  // namespace lw
