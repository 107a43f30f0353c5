#include "app/text_edge.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>

namespace tintra {

namespace {

// Built from the name: Qt's list of known encodings lacks GB18030, its ICU backend has it.
constexpr const char* kCodePage = "GB18030";

// Markup and source are mostly ASCII, which GB18030 keeps byte for byte, so only the stretches
// around other characters go through the converter; the rest is copied. The converter is
// stateful, and a stretch handed to it always ends in a character that cannot belong to a
// longer sequence: the converter has then finished everything before, and the result is the
// same as for one pass over the whole text, invalid bytes and lone surrogates included.

// A byte that is never part of a multi-byte GB18030 character: below the digits, or between
// them and the range of second bytes (0x40 on). Digits can be the 2nd or 4th byte of a
// four-byte character, and 0x40-0x7E the second byte of a two-byte one.
bool StandsAlone(unsigned char byte) {
  return byte < 0x30 || (byte > 0x39 && byte < 0x40);
}

bool IsAscii(char16_t unit) {
  return unit < 0x80;
}

bool IsLineSeparator(char16_t unit) {
  return unit == QChar::ParagraphSeparator || unit == QChar::LineSeparator;
}

// Room for `more` characters after `used` in `text`, growing it when short.
QChar* EnsureRoom(QString& text, qsizetype used, qsizetype more) {
  if (text.size() - used < more) text.resize(std::max(used + more, text.size() * 3 / 2));
  return text.data() + used;
}

char* EnsureRoom(std::string& bytes, std::size_t used, std::size_t more) {
  if (bytes.size() - used < more) bytes.resize(std::max(used + more, bytes.size() * 3 / 2));
  return bytes.data() + used;
}

// UTF-16 to code-page bytes; `convert_lines` writes U+2029 and U+2028 as CR LF on the way.
std::string EncodeGb18030(QStringView text, bool convert_lines) {
  QStringEncoder encoder(kCodePage);
  std::string bytes(static_cast<std::size_t>(text.size()) + 16, '\0');
  std::size_t used = 0;
  const char16_t* unit = text.utf16();
  const char16_t* const end = unit + text.size();
  const auto ends_stretch = [&](char16_t u) {
    return IsAscii(u) || (convert_lines && IsLineSeparator(u));
  };
  while (unit != end) {
    const char16_t* ascii_end = std::find_if(unit, end, [](char16_t u) { return !IsAscii(u); });
    // A loop the compiler narrows many characters at a time.
    char* out = EnsureRoom(bytes, used, static_cast<std::size_t>(ascii_end - unit) + 2);
    for (const char16_t* u = unit; u != ascii_end; ++u) *out++ = static_cast<char>(*u);
    unit = ascii_end;
    if (unit != end && convert_lines && IsLineSeparator(*unit)) {
      *out++ = '\r';
      *out++ = '\n';
      ++unit;
    }
    used = static_cast<std::size_t>(out - bytes.data());
    if (unit == end || IsAscii(*unit) || (convert_lines && IsLineSeparator(*unit))) continue;
    // Up to and with the next ASCII character; a line separator ends the stretch as the CR it
    // stands for.
    const char16_t* stretch_end = std::find_if(unit, end, ends_stretch);
    const bool separator_ends = stretch_end != end && !IsAscii(*stretch_end);
    if (stretch_end != end && !separator_ends) ++stretch_end;
    const QStringView stretch(unit, stretch_end - unit);
    out = EnsureRoom(bytes, used,
                     static_cast<std::size_t>(encoder.requiredSpace(stretch.size() + 1)) + 1);
    out = encoder.appendToBuffer(out, stretch);
    if (separator_ends) {
      out = encoder.appendToBuffer(out, u"\r");
      *out++ = '\n';
      ++stretch_end;
    }
    used = static_cast<std::size_t>(out - bytes.data());
    unit = stretch_end;
  }
  bytes.resize(used);
  return bytes;
}

}  // namespace

std::string DocumentTextToCodePage(const QString& raw_document_text) {
  return EncodeGb18030(raw_document_text, true);
}

std::string ToCodePage(const QString& text) {
  return EncodeGb18030(text, false);
}

QString FromCodePage(std::string_view bytes) {
  QStringDecoder decoder(kCodePage);
  QString text(static_cast<qsizetype>(bytes.size()) + 16, Qt::Uninitialized);
  qsizetype used = 0;
  const char* byte = bytes.data();
  const char* const end = byte + bytes.size();
  while (byte != end) {
    const char* ascii_end =
        std::find_if(byte, end, [](char b) { return static_cast<unsigned char>(b) >= 0x80; });
    QChar* out = EnsureRoom(text, used, ascii_end - byte);
    // A loop the compiler widens many bytes at a time.
    char16_t* widened = reinterpret_cast<char16_t*>(out);
    for (const char* b = byte; b != ascii_end; ++b) *widened++ = static_cast<unsigned char>(*b);
    used += ascii_end - byte;
    byte = ascii_end;
    if (byte == end) break;
    const char* stretch_end =
        std::find_if(byte, end, [](char b) { return StandsAlone(static_cast<unsigned char>(b)); });
    if (stretch_end != end) ++stretch_end;
    const QByteArrayView stretch(byte, stretch_end - byte);
    out = EnsureRoom(text, used, decoder.requiredSpace(stretch.size()));
    used = decoder.appendToBuffer(out, stretch) - text.constData();
    byte = stretch_end;
  }
  text.truncate(used);
  return text;
}

QString FromUtf8(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string ToUtf8(const QString& text) {
  const QByteArray bytes = text.toUtf8();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace tintra
