#include "app/text_edge.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace tintra {

namespace {

// Built from the name: Qt's list of known encodings lacks GB18030, its ICU backend has it.
constexpr const char* kCodePage = "GB18030";

}  // namespace

std::string DocumentTextToCodePage(const QString& raw_document_text) {
  QString text = raw_document_text;
  text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
  text.replace(QChar::LineSeparator, QStringLiteral("\r\n"));
  return ToCodePage(text);
}

std::string ToCodePage(const QString& text) {
  QStringEncoder encoder(kCodePage);
  const QByteArray bytes = encoder.encode(text);
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

QString FromCodePage(std::string_view bytes) {
  QStringDecoder decoder(kCodePage);
  return decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

QString FromUtf8(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string ToUtf8(const QString& text) {
  const QByteArray bytes = text.toUtf8();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace tintra
