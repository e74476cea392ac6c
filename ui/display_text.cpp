#include "ui/display_text.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace lw {

namespace {

constexpr const char* kWindows1252 = "windows-1252";
// A byte-order mark at the start of a text is a character like any other:
// dropped on the way in, it would be missing from an edited text.
constexpr auto kKeepBom = QStringConverter::Flag::ConvertInitialBom;

QByteArrayView View(std::string_view bytes) {
  return QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

}  // namespace

TextCode ShownCode(std::string_view bytes, TextCode wanted) {
  return wanted == TextCode::Utf8 && IsValidUtf8(bytes) ? TextCode::Utf8 : TextCode::Windows1252;
}

QString ToDisplay(std::string_view bytes, TextCode code) {
  if (ShownCode(bytes, code) == TextCode::Utf8) {
    QStringDecoder decode(QStringConverter::Utf8, kKeepBom);
    return decode(View(bytes));
  }
  QStringDecoder decode(kWindows1252);
  return decode(View(bytes));
}

std::string FromDisplay(const QString& text, TextCode code) {
  QByteArray out;
  if (code == TextCode::Utf8) {
    QStringEncoder encode(QStringConverter::Utf8, kKeepBom);
    out = encode(text);
  } else {
    QStringEncoder encode(kWindows1252);
    out = encode(text);
  }
  return std::string(out.constData(), static_cast<size_t>(out.size()));
}

QString ToDisplayLines(std::string_view bytes, TextCode code) {
  QString text = ToDisplay(bytes, code);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return text;
}

std::string FromDisplayLines(const QString& text, TextCode code) {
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
