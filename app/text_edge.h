// Where text crosses between Qt's Unicode and the code-page bytes the engine works on.
//
// GB18030 is the superset of GB2312 that encodes every character, with the same bytes for
// GB2312 text, so nothing typed or pasted is lost on the way in, and markup built from GB2312
// source comes back exactly.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace tintra {

// The raw text of a plain-text document (paragraphs separated by U+2029, soft breaks U+2028) as
// GB18030 bytes with every line break written as CR LF, the way the engine counts lines.
std::string DocumentTextToCodePage(const QString& raw_document_text);

// Text of a path or message as GB18030 bytes, unchanged otherwise.
std::string ToCodePage(const QString& text);

// Code-page bytes decoded as GB18030; bytes that are not valid come out as U+FFFD.
QString FromCodePage(std::string_view bytes);

// The same text as UTF-8, for the shared message texts.
QString FromUtf8(std::string_view utf8);
std::string ToUtf8(const QString& text);

}  // namespace tintra
