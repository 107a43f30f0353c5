#include "platform/file_text_form.h"

#include <cstdint>

namespace tintra::platform {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigMark = "\xFE\xFF";

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::uint16_t UnitAt(std::string_view bytes, std::size_t at, bool big_endian) {
  const auto first = static_cast<unsigned char>(bytes[at]);
  const auto second = static_cast<unsigned char>(bytes[at + 1]);
  return static_cast<std::uint16_t>(big_endian ? (first << 8) | second : (second << 8) | first);
}

bool IsHighSurrogate(std::uint32_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(std::uint32_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

std::string Utf8FromUtf16(std::string_view bytes, bool big_endian) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t at = 0; at + 1 < bytes.size(); at += 2) {
    char32_t cp = UnitAt(bytes, at, big_endian);
    if (IsHighSurrogate(cp) && at + 3 < bytes.size()) {
      const std::uint16_t next = UnitAt(bytes, at + 2, big_endian);
      if (IsLowSurrogate(next)) {
        cp = 0x10000 + ((cp - 0xD800) << 10) + (next - 0xDC00);
        at += 2;
      }
    }
    AppendUtf8(out, cp);
  }
  return out;
}

void AppendUnit(std::string& out, std::uint32_t unit, bool big_endian) {
  const char high = static_cast<char>(unit >> 8);
  const char low = static_cast<char>(unit & 0xFF);
  out += big_endian ? high : low;
  out += big_endian ? low : high;
}

// The inverse of Utf8FromUtf16. The text holds only what that made of the file and ASCII edits,
// so every sequence is whole; a byte that is not is written as the unit of its own value.
std::string Utf16FromUtf8(std::string_view text, bool big_endian) {
  std::string out;
  out.reserve(text.size() * 2);
  for (std::size_t at = 0; at < text.size();) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (lead >= 0x80 && (lead < 0xC0 || at + length > text.size())) {
      AppendUnit(out, lead, big_endian);
      ++at;
      continue;
    }
    char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
      cp = (cp << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    }
    at += length;
    if (cp >= 0x10000) {
      AppendUnit(out, 0xD800 + ((cp - 0x10000) >> 10), big_endian);
      AppendUnit(out, 0xDC00 + ((cp - 0x10000) & 0x3FF), big_endian);
    } else {
      AppendUnit(out, cp, big_endian);
    }
  }
  return out;
}

}  // namespace

DecodedText DecodeTextFile(std::string bytes) {
  DecodedText decoded;
  std::string_view view(bytes);
  if (view.starts_with(kUtf8Mark)) {
    decoded.form = TextForm::Utf8WithMark;
    decoded.text.assign(view.substr(kUtf8Mark.size()));
    return decoded;
  }
  const bool little = view.starts_with(kUtf16LittleMark);
  if (!little && !view.starts_with(kUtf16BigMark)) {
    decoded.text = std::move(bytes);
    return decoded;
  }
  decoded.form = little ? TextForm::Utf16LittleEndian : TextForm::Utf16BigEndian;
  view.remove_prefix(2);
  if (view.size() % 2 != 0) {
    decoded.odd_byte.assign(1, view.back());
    view.remove_suffix(1);
  }
  decoded.text = Utf8FromUtf16(view, !little);
  return decoded;
}

std::string EncodeTextFile(const DecodedText& decoded) {
  switch (decoded.form) {
    case TextForm::Plain:
      return decoded.text;
    case TextForm::Utf8WithMark:
      return std::string(kUtf8Mark) + decoded.text;
    case TextForm::Utf16LittleEndian:
      return std::string(kUtf16LittleMark) + Utf16FromUtf8(decoded.text, false) + decoded.odd_byte;
    case TextForm::Utf16BigEndian:
      return std::string(kUtf16BigMark) + Utf16FromUtf8(decoded.text, true) + decoded.odd_byte;
  }
  return decoded.text;
}

}  // namespace tintra::platform
