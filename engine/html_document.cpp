#include "engine/html_document.h"

#include <cstddef>

namespace tintra {
namespace {

// "Tintra代码着色器" in each encoding a page can declare.
constexpr std::string_view kProductNameGb2312 = "Tintra\xB4\xFA\xC2\xEB\xD7\xC5\xC9\xAB\xC6\xF7";
constexpr std::string_view kProductNameUtf8 =
    "Tintra\xE4\xBB\xA3\xE7\xA0\x81\xE7\x9D\x80\xE8\x89\xB2\xE5\x99\xA8";
constexpr std::string_view kMetaLineGb2312 =
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">\r\n";
constexpr std::string_view kMetaLineUtf8 =
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\r\n";

// The length of the well-formed UTF-8 character at the start of `bytes`, or 0 when none starts
// there (a stray continuation byte, an overlong form, a surrogate, beyond U+10FFFF, cut short).
std::size_t Utf8CharacterLength(std::string_view bytes) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80;  // the range of the second byte, narrowed where forms are excluded
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (bytes.size() < length || byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  }
  return length;
}

// The length of the code-page character at the start of `bytes`: 1 for ASCII, 2 for a GBK
// pair, 0 for a byte that starts neither.
std::size_t CodePageCharacterLength(std::string_view bytes) {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  if (lead < 0x80) return 1;
  if (IsDoubleByteLead(lead) && bytes.size() >= 2 &&
      IsDoubleByteTrail(static_cast<unsigned char>(bytes[1]))) {
    return 2;
  }
  return 0;
}

// The path as the title shows it: in the page's encoding, each byte that starts no character of
// it replaced visibly (U+FFFD in UTF-8, "?" in GB2312), and "&", "<", ">" as entities, so that no
// file name can end the title or add markup to the page.
std::string TitleText(std::string_view path, TextEncoding encoding) {
  const bool utf8 = encoding == TextEncoding::Utf8;
  std::string text;
  text.reserve(path.size());
  while (!path.empty()) {
    const std::size_t length = utf8 ? Utf8CharacterLength(path) : CodePageCharacterLength(path);
    if (length == 0) {
      text += utf8 ? "\xEF\xBF\xBD" : "?";
      path.remove_prefix(1);
      continue;
    }
    switch (path[0]) {
      case '&':
        text += "&amp;";
        break;
      case '<':
        text += "&lt;";
        break;
      case '>':
        text += "&gt;";
        break;
      default:
        text += path.substr(0, length);
        break;
    }
    path.remove_prefix(length);
  }
  return text;
}

}  // namespace

std::string HtmlDocumentHead(std::string_view output_path, TextEncoding encoding) {
  const bool utf8 = encoding == TextEncoding::Utf8;
  std::string head;
  head.reserve(output_path.size() + 160);
  head += "<html>\r\n";
  head += "<title>";
  head += utf8 ? kProductNameUtf8 : kProductNameGb2312;
  head += ' ';
  head += kAuthorSiteHost;
  head += " - [";
  head += TitleText(output_path, encoding);
  head += "]</title>\r\n";
  head += utf8 ? kMetaLineUtf8 : kMetaLineGb2312;
  head += "<body>\r\n";
  return head;
}

std::string BuildHtmlDocument(std::string_view output_path, std::string_view markup,
                              TextEncoding encoding) {
  std::string document = HtmlDocumentHead(output_path, encoding);
  document.reserve(document.size() + markup.size() + kHtmlDocumentTail.size());
  document += markup;
  document += kHtmlDocumentTail;
  return document;
}

}  // namespace tintra
