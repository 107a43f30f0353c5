// Every message of tintra-colorize, in the language of the locale (see message_language.h).
//
// A message about a file reads "tintra-colorize: FILE: what happened", so that a script can
// take the file from any of them whatever the language. The Chinese texts that the dialog shows
// too come from engine/messages.h unchanged, the file name in them included.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_io.h"

namespace tintra::cli::message {

// "tintra-colorize: FILE: text".
std::string AboutFile(std::string_view file, std::string_view text);

// The system's reason for `error` in the messages' language.
std::string Reason(const platform::IoError& error);
std::string Reason(const std::string& english_reason);

std::string CannotRead(std::string_view path, std::string_view reason);
std::string CannotWrite(std::string_view path, std::string_view reason);
std::string CannotWriteStandardOutput(std::string_view reason);
std::string CannotCreateFolder(std::string_view folder, std::string_view reason);
// `types`: the languages known, as --list-types prints them.
std::string UnsupportedType(std::string_view file, std::string_view type,
                            const std::vector<std::string>& types);
std::string NoSourceFile();
// A syntax file whose language section breaks its format: "FILE:LINE: what".
std::string SyntaxFileFault(std::string_view syntax_file, std::size_t line, std::string_view what);
std::string SyntaxFileMissing(std::string_view syntax_file);
std::string Written(std::string_view path);
std::string IsTheSourceItself(std::string_view output);
std::string OutputOfAnEarlierFile(std::string_view input, std::string_view output);
std::string NotEnoughMemoryFor(std::string_view input, bool to_standard_output);
std::string NotEnoughMemory();
std::string CountTooLarge(std::string_view settings_file, std::string_view key, long long value,
                          long long limit);
std::string DefaultSettingsUsed(std::string_view settings_file);
std::string Progress(std::size_t finished, std::size_t total);

// A reason of our own, to go where the system's reason goes.
std::string ShrankWhileRead();
std::string ChangedWhileRead();

// A wrong command line: "tintra-colorize: what", then where to read more.
std::string UsageError(std::string_view what);
std::string UnknownOption(std::string_view argument);
std::string AmbiguousOption(std::string_view argument, const std::vector<std::string>& matches);
std::string OptionNeedsValue(std::string_view option);
std::string OptionTakesNoValue(std::string_view option);
std::string UnknownType(std::string_view value, const std::vector<std::string>& types);
std::string UnknownDialect(std::string_view value);
std::string UnknownEncoding(std::string_view value);
std::string BadJobCount(std::string_view value);
std::string NeedsFolderName(std::string_view option);
std::string DocumentIsForHtml();
std::string OutputAndOutputDir();
std::string OutputForOneFile();
std::string StandardInputAlone();
std::string OutputDirNeedsFiles();
std::string StandardInputNeedsType(const std::vector<std::string>& types);

}  // namespace tintra::cli::message
