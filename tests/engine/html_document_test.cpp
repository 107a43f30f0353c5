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

}  // namespace
}  // namespace tintra
