#include "engine/html_document.h"

namespace tintra {
namespace {

// "Tintra代码着色器" in GB2312, the code page the page declares.
constexpr std::string_view kProductNameGb2312 = "Tintra\xB4\xFA\xC2\xEB\xD7\xC5\xC9\xAB\xC6\xF7";
constexpr std::string_view kMetaLine =
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">\r\n";

}  // namespace

std::string BuildHtmlDocument(std::string_view output_path_gb2312, std::string_view markup) {
  std::string document;
  document.reserve(markup.size() + output_path_gb2312.size() + 160);
  document += "<html>\r\n";
  document += "<title>";
  document += kProductNameGb2312;
  document += ' ';
  document += kAuthorSiteHost;
  document += " - [";
  document += output_path_gb2312;
  document += "]</title>\r\n";
  document += kMetaLine;
  document += "<body>\r\n";
  document += markup;
  document += "\r\n";
  document += "</body>\r\n</html>";
  return document;
}

}  // namespace tintra
