// The form a text file's bytes take: plain bytes, UTF-8 behind a byte-order mark, or UTF-16 in
// either byte order behind its mark. Editors on many systems save settings files in each.
//
// A file is decoded to bytes that can be edited as ASCII-keyed text (plain files as they are,
// the others as UTF-8 without their mark) and encoded back in its own form, so that every line
// not edited comes back byte for byte. UTF-16 that holds a lone surrogate, or an odd last byte,
// comes back unchanged as well: a lone surrogate passes through as its three-byte UTF-8 form and
// the odd byte is kept aside.
#pragma once

#include <string>
#include <string_view>

namespace tintra::platform {

enum class TextForm { Plain, Utf8WithMark, Utf16LittleEndian, Utf16BigEndian };

struct DecodedText {
  std::string text;
  TextForm form = TextForm::Plain;
  std::string odd_byte;  // a UTF-16 file's last byte when its length is odd
};

// The form is told by a leading byte-order mark; without one the bytes are plain.
DecodedText DecodeTextFile(std::string bytes);

// The bytes of `decoded`, with its mark, in its form.
std::string EncodeTextFile(const DecodedText& decoded);

}  // namespace tintra::platform
