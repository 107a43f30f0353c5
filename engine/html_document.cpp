#include "engine/html_document.h"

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
  head += output_path;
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
