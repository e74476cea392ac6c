#include "ui/display_text.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace lw {

namespace {
constexpr const char* kCodec = "windows-1252";
}

QString ToDisplay(std::string_view bytes) {
  QStringDecoder decode(kCodec);
  return decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

std::string FromDisplay(const QString& text) {
  QStringEncoder encode(kCodec);
  QByteArray out = encode(text);
  return std::string(out.constData(), static_cast<size_t>(out.size()));
}

QString ToDisplayLines(std::string_view bytes) {
  QString text = ToDisplay(bytes);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return text;
}

std::string FromDisplayLines(const QString& text) {
  QString lines = text;
  // A lone CR that came from the input stays; every LF becomes CR LF.
  lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  lines.replace(QChar(0x2029), QChar('\n'));
  lines.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  return FromDisplay(lines);
}

QString ToDisplayMessage(std::string_view bytes) {
  QStringDecoder utf8(QStringDecoder::Utf8);
  QString text = utf8(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
  if (!utf8.hasError()) return text;
  return ToDisplay(bytes);
}

std::string PathBytes(const QString& path) {
  QByteArray name = QFile::encodeName(path);
  return std::string(name.constData(), static_cast<size_t>(name.size()));
}

}  // namespace lw
