#include "ui/display_text.h"

#include <QFile>

namespace lw {

TextCode ShownCode(std::string_view bytes, TextCode wanted) {
  return wanted == TextCode::Utf8 && IsValidUtf8(bytes) ? TextCode::Utf8 : TextCode::Windows1252;
}

QString ToDisplay(std::string_view bytes, TextCode code) {
  return DecodeText(bytes, ShownCode(bytes, code));
}

EncodedText FromDisplay(const QString& text, TextCode code) {
  return EncodeText(text, code);
}

QString ToDisplayLines(std::string_view bytes, TextCode code) {
  QString text = ToDisplay(bytes, code);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return text;
}

EncodedText FromDisplayLines(const QString& text, TextCode code) {
  QString lines = text;
  // A lone CR that came from the input stays; every LF becomes CR LF.
  lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  lines.replace(QChar(0x2029), QChar('\n'));
  lines.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  return FromDisplay(lines, code);
}

QString ToDisplayMessage(std::string_view bytes) {
  return ToDisplay(bytes, TextCode::Utf8);
}

std::string PathBytes(const QString& path) {
  QByteArray name = QFile::encodeName(path);
  return std::string(name.constData(), static_cast<size_t>(name.size()));
}

}  // namespace lw
