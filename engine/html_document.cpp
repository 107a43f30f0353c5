#include "engine/html_document.h"

namespace tintra {
namespace {

// "Tintra代码着色器" in GB2312, the code page the page declares.
constexpr std::string_view kProductNameGb2312 = "Tintra\xB4\xFA\xC2\xEB\xD7\xC5\xC9\xAB\xC6\xF7";
constexpr std::string_view kMetaLine =
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">\r\n";

}  // namespace

std::string HtmlDocumentHead(std::string_view output_path_gb2312) {
  std::string head;
  head.reserve(output_path_gb2312.size() + 160);
  head += "<html>\r\n";
  head += "<title>";
  head += kProductNameGb2312;
  head += ' ';
  head += kAuthorSiteHost;
  head += " - [";
  head += output_path_gb2312;
  head += "]</title>\r\n";
  head += kMetaLine;
  head += "<body>\r\n";
  return head;
}

std::string BuildHtmlDocument(std::string_view output_path_gb2312, std::string_view markup) {
  std::string document = HtmlDocumentHead(output_path_gb2312);
  document.reserve(document.size() + markup.size() + kHtmlDocumentTail.size());
  document += markup;
  document += kHtmlDocumentTail;
  return document;
}

}  // namespace tintra
