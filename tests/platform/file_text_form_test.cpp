// Text files in the forms editors save them in, decoded for editing and encoded back.
#include "platform/file_text_form.h"

#include <gtest/gtest.h>

#include <string>

namespace tintra::platform {
namespace {

struct FormCase {
  const char* name;
  std::string bytes;
  TextForm form;
  std::string text;  // as edited
};

TEST(FileTextForm, DecodesByItsMarkAndEncodesBackByteForByte) {
  using namespace std::string_literals;
  const FormCase cases[] = {
      {"Plain", "a=\xB4\xFA\r\n", TextForm::Plain, "a=\xB4\xFA\r\n"},
      {"MarkOnlyAtTheStart", "a\xEF\xBB\xBF", TextForm::Plain, "a\xEF\xBB\xBF"},
      {"Utf8WithMark",
       "\xEF\xBB\xBF"
       "a=\xE4\xB8\xAD\n",
       TextForm::Utf8WithMark, "a=\xE4\xB8\xAD\n"},
      {"Utf16Little",
       "\xFF\xFE"
       "a\0=\0\x2D\x4E\n\0"s,
       TextForm::Utf16LittleEndian, "a=\xE4\xB8\xAD\n"},
      {"Utf16Big",
       "\xFE\xFF"
       "\0a\0=\x4E\x2D\0\n"s,
       TextForm::Utf16BigEndian, "a=\xE4\xB8\xAD\n"},
      {"Utf16SurrogatePair",
       "\xFF\xFE"
       "\x3D\xD8\x00\xDE"s,
       TextForm::Utf16LittleEndian, "\xF0\x9F\x98\x80"},
      {"Utf16LoneSurrogate",
       "\xFF\xFE"
       "\x3D\xD8"
       "a\0"s,
       TextForm::Utf16LittleEndian,
       "\xED\xA0\xBD"
       "a"},
      {"Utf16OddLastByte",
       "\xFF\xFE"
       "a\0b"s,
       TextForm::Utf16LittleEndian, "a"},
      {"Utf16MarkOnly", "\xFE\xFF", TextForm::Utf16BigEndian, ""},
  };
  for (const FormCase& c : cases) {
    SCOPED_TRACE(c.name);
    const DecodedText decoded = DecodeTextFile(c.bytes);
    EXPECT_EQ(decoded.form, c.form);
    EXPECT_EQ(decoded.text, c.text);
    EXPECT_EQ(EncodeTextFile(decoded), c.bytes);
  }
}

TEST(FileTextForm, AnAsciiEditIsWrittenInTheFilesForm) {
  DecodedText decoded = DecodeTextFile(std::string("\xFE\xFF\0a", 4));
  decoded.text += "=1";
  EXPECT_EQ(EncodeTextFile(decoded), std::string("\xFE\xFF\0a\0=\0"
                                                 "1",
                                                 8));
}

}  // namespace
}  // namespace tintra::platform
