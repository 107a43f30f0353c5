#include <gtest/gtest.h>

#include "engine/html_document.h"

namespace tintra {
namespace {

// "Tintra代码着色器" as GB2312 bytes.
const std::string kTitleStart =
    "<title>Tintra\xB4\xFA\xC2\xEB\xD7\xC5\xC9\xAB\xC6\xF7 www.orvel.net - [";
const std::string kMeta =
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">\r\n";

TEST(HtmlDocument, TenPiecesInOrder) {
  EXPECT_EQ(BuildHtmlDocument("C:\\out.htm", "<font color=#0000FF>int</font>"),
            "<html>\r\n" + kTitleStart + "C:\\out.htm]</title>\r\n" + kMeta +
                "<body>\r\n<font color=#0000FF>int</font>\r\n</body>\r\n</html>");
}

TEST(HtmlDocument, EmptyMarkupLeavesOnlyTheLineBreakInTheBody) {
  EXPECT_EQ(BuildHtmlDocument("/tmp/a.cpp.htm", ""), "<html>\r\n" + kTitleStart +
                                                         "/tmp/a.cpp.htm]</title>\r\n" + kMeta +
                                                         "<body>\r\n\r\n</body>\r\n</html>");
}

TEST(HtmlDocument, EmptyPathAndGb2312PathBytesKept) {
  EXPECT_EQ(BuildHtmlDocument("", "x"), "<html>\r\n" + kTitleStart + "]</title>\r\n" + kMeta +
                                            "<body>\r\nx\r\n</body>\r\n</html>");
  const std::string document = BuildHtmlDocument("/\xB4\xFA.htm", "");
  EXPECT_NE(document.find("[/\xB4\xFA.htm]"), std::string::npos);
}

TEST(HtmlDocument, Utf8PageDeclaresUtf8AndTitlesInUtf8) {
  EXPECT_EQ(BuildHtmlDocument("/tmp/\xE4\xB8\xAD.htm", "x", TextEncoding::Utf8),
            "<html>\r\n<title>Tintra\xE4\xBB\xA3\xE7\xA0\x81\xE7\x9D\x80\xE8\x89\xB2\xE5\x99\xA8"
            " www.orvel.net - [/tmp/\xE4\xB8\xAD.htm]</title>\r\n"
            "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\r\n"
            "<body>\r\nx\r\n</body>\r\n</html>");
}

// The title between "- [" and "]</title>" for a path, in each page encoding.
std::string TitlePathOf(std::string_view path, TextEncoding encoding) {
  const std::string head = HtmlDocumentHead(path, encoding);
  const std::size_t from = head.find(" - [") + 4;
  return head.substr(from, head.rfind("]</title>") - from);
}

struct TitleCase {
  const char* name;
  std::string path;
  TextEncoding encoding;
  std::string shown;
};

TEST(HtmlDocument, TitleHoldsThePathAsTextInThePagesEncoding) {
  constexpr auto kGb = TextEncoding::CodePage;
  constexpr auto kUtf8 = TextEncoding::Utf8;
  const TitleCase cases[] = {
      {"markup characters", "/tmp/a&b<c>d.htm", kGb, "/tmp/a&amp;b&lt;c&gt;d.htm"},
      {"a path that closes the title", "/x/</title><h1>x.htm", kUtf8,
       "/x/&lt;/title&gt;&lt;h1&gt;x.htm"},
      {"an entity stays text", "/&amp;.htm", kUtf8, "/&amp;amp;.htm"},
      {"GB2312 pair in a GB2312 page", "/\xB4\xFA.htm", kGb, "/\xB4\xFA.htm"},
      {"GBK pair with an ASCII second byte", "/\x81\x69.htm", kGb, "/\x81\x69.htm"},
      {"lone lead byte before ASCII", "/\xB4<.htm", kGb, "/?&lt;.htm"},
      {"lead byte at the end", "/a\xB4", kGb, "/a?"},
      {"bytes no GBK character starts with", "/\x80\xFF.htm", kGb, "/??.htm"},
      {"UTF-8 in a UTF-8 page", "/\xE4\xB8\xAD.htm", kUtf8, "/\xE4\xB8\xAD.htm"},
      {"GBK bytes in a UTF-8 page", "/\xB4\xFA.htm", kUtf8, "/\xEF\xBF\xBD\xEF\xBF\xBD.htm"},
      {"cut UTF-8 character", "/\xE4\xB8", kUtf8, "/\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"overlong form", "/\xC0\xAF", kUtf8, "/\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"surrogate", "/\xED\xA0\x80", kUtf8, "/\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"four bytes, the highest", "/\xF4\x8F\xBF\xBF", kUtf8, "/\xF4\x8F\xBF\xBF"},
      {"beyond U+10FFFF", "/\xF4\x90\x80\x80", kUtf8,
       "/\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const TitleCase& c : cases) {
    EXPECT_EQ(TitlePathOf(c.path, c.encoding), c.shown) << c.name;
  }
}

}  // namespace
}  // namespace tintra
