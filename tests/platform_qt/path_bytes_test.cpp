// File names as Qt text and back: UTF-8 stretches as their characters, every other byte kept.
#include "platform/qt/path_bytes.h"

#include <gtest/gtest.h>
#include <string>

namespace tintra::platform {
namespace {

struct NameCase {
  const char* what;
  std::string bytes;
  std::u16string text;  // what Qt sees
};

TEST(PathBytes, EveryNameComesBackAsItsBytes) {
  const NameCase cases[] = {
      {"ASCII", "a/b.c", u"a/b.c"},
      {"UTF-8 of two, three and four bytes", "\xc3\xa9\xe8\xbe\x93\xf0\x9f\x98\x80",
       u"\u00e9\u8f93\U0001F600"},
      {"Latin-1", "caf\xe9", u"caf\xdce9"},
      {"a sequence cut short at the end", "a\xe8\xbe", u"a\xdce8\xdcbe"},
      {"an overlong NUL", "\xc0\x80", u"\xdcc0\xdc80"},
      {"a surrogate's UTF-8", "\xed\xa0\x80", u"\xdced\xdca0\xdc80"},
      {"a lead byte past U+10FFFF", "\xf5\x80\x80\x80", u"\xdcf5\xdc80\xdc80\xdc80"},
      {"a stray continuation byte", "x\x80y", u"x\xdc80y"},
      {"GBK between UTF-8", "\xc3\xa9\xb2\xe2\xca\xd4\xc3\xa9",
       u"\u00e9\xdcb2\xdce2\xdcca\xdcd4\u00e9"},
  };
  for (const NameCase& name : cases) {
    const QString text = PathFromBytes(name.bytes);
    EXPECT_EQ(text, QString::fromStdU16String(name.text)) << name.what;
    EXPECT_EQ(PathBytes(text), name.bytes) << name.what;
  }
}

TEST(PathBytes, AFileUriCarriesTheBytesPercentEncoded) {
  EXPECT_EQ(FileUriOfBytes("/tmp/caf\xe9 a%.htm"), "file:///tmp/caf%E9%20a%25.htm");
}

}  // namespace
}  // namespace tintra::platform
