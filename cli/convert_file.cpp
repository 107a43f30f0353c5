#include "cli/convert_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <string>

#include "cli/large_buffer.h"
#include "cli/output_file.h"
#include "engine/colorizer.h"
#include "engine/html_document.h"
#include "engine/messages.h"
#include "engine/source_type.h"
#include "engine/syntax_file.h"
#include "platform/code_page.h"
#include "platform/fd_io.h"
#include "platform/file_io.h"
#include "platform/source_text.h"

namespace tintra::cli {

namespace {

void Report(std::ostream& messages, std::string_view text) {
  messages << text << '\n';
}

void Report(std::ostream& messages, std::string_view text, const platform::IoError& error) {
  messages << text << " (" << error.what << ")\n";
}

std::optional<platform::IoError> ReadSourceBytes(const ConversionJob& job,
                                                 const ConversionContext& context,
                                                 std::string& text) {
  if (job.input != kStandardStream) {
    // The read fills the buffer it finds; a large one gets its memory the cheap way first.
    struct stat status {};
    if (::stat(job.input.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
        static_cast<std::uint64_t>(status.st_size) <= kMaxSourceBytes) {
      PrepareLargeBuffer(text, static_cast<std::size_t>(status.st_size) + 1);
    }
    return platform::ReadWholeFileAtMost(job.input, text, kMaxSourceBytes);
  }
  if (context.streams.input_closed) return platform::ErrorFromErrno(EBADF);
  return platform::ReadToEndAtMost(STDIN_FILENO, text, kMaxSourceBytes);
}

std::optional<platform::IoError> ReadSource(const ConversionJob& job,
                                            const ConversionContext& context, std::string& text) {
  auto error = ReadSourceBytes(job, context, text);
  if (error && error->errnum == EFBIG) {
    error->what += "; at most " + std::to_string(kMaxSourceBytes >> 20) + " MiB are converted";
  }
  return error;
}

// The page's title names the output file in the page's own encoding: names on this system are
// UTF-8, so they stand as they are in a UTF-8 page and are converted for a code-page one; a
// path whose bytes are not UTF-8 is taken as it is.
std::string TitlePath(const ConversionJob& job, TextEncoding encoding) {
  const std::string& named = job.output.standard_output ? job.input : job.output.path;
  // ASCII is the same in both code pages, and skipping the converter saves loading it.
  if (encoding == TextEncoding::Utf8 ||
      std::all_of(named.begin(), named.end(), [](char c) { return (c & 0x80) == 0; })) {
    return named;
  }
  return platform::Gb18030FromUtf8(named).value_or(named);
}

// The word lists for `type`; without them the conversion goes on and colours no word.
SyntaxTables LoadReportedSyntaxTables(std::string_view type, const ConversionContext& context) {
  SyntaxTables tables;
  std::string reason;
  switch (LoadSyntaxTables(context.stx_dir, type, tables, &reason)) {
    case SyntaxLoad::Loaded:
      break;
    case SyntaxLoad::CannotOpen:
      Report(context.messages, type);
      Report(context.messages, text::kSyntaxFileError);
      break;
    case SyntaxLoad::CannotRead:
      Report(context.messages,
             text::WithReason(text::ReadError(SyntaxFilePath(context.stx_dir, type)), reason));
      break;
  }
  return tables;
}

// The bytes to deliver: the markup, or the HTML page around it, built in one buffer that is
// sized once, so the markup is never copied.
std::string ConvertedBytes(const ConversionJob& job, std::string_view type,
                           const platform::SourceText& source, const ConversionContext& context) {
  SyntaxTables tables = LoadReportedSyntaxTables(type, context);
  const ColorizeOptions options{context.options.dialect, context.options.line_numbers,
                                source.encoding};
  const std::string_view text = source.text;
  const bool document = context.options.document;
  std::string bytes =
      document ? HtmlDocumentHead(TitlePath(job, source.encoding), source.encoding) : std::string();
  PrepareLargeBuffer(bytes, bytes.size() + MarkupCapacity(text, context.settings, options) +
                                (document ? kHtmlDocumentTail.size() : 0));
  AppendColorized(bytes, KindOfType(type), text, context.settings, options, tables);
  if (document) bytes += kHtmlDocumentTail;
  return bytes;
}

bool Deliver(const ConversionJob& job, const ConversionContext& context, std::string_view bytes) {
  if (job.output.standard_output) {
    auto error = context.streams.output_closed ? platform::ErrorFromErrno(EBADF)
                                               : platform::WriteAll(STDOUT_FILENO, bytes);
    if (!error) return true;
    Report(context.messages, std::string(kProgramName) + ": standard output", *error);
    return false;
  }
  if (auto error = WriteOutputFile(job.output.path, bytes)) {
    Report(context.messages, text::CreateFileError(job.output.path), *error);
    return false;
  }
  if (!context.options.quiet) Report(context.messages, text::OutputSucceeded(job.output.path));
  return true;
}

bool ConvertOne(const ConversionJob& job, const ConversionContext& context) {
  if (job.input.empty()) {
    Report(context.messages, text::kNoSourceFile);
    return false;
  }
  std::string source;
  if (auto error = ReadSource(job, context, source)) {
    Report(context.messages, text::ReadError(job.input), *error);
    return false;
  }
  // The file is read before its type is judged, so a missing file always reports the read.
  std::string type(context.options.type ? *context.options.type : ExtensionOf(job.input));
  if (KindOfType(type) == SourceKind::Unsupported) {
    Report(context.messages, text::UnsupportedType(type));
    return false;
  }
  if (WouldOverwriteInput(job.input, job.output)) {
    Report(context.messages, std::string(kProgramName) + ": " + job.output.path +
                                 " is the source file itself; nothing was written");
    return false;
  }
  return Deliver(job, context,
                 ConvertedBytes(job, type, platform::PrepareSourceText(source), context));
}

}  // namespace

bool ConvertFile(const ConversionJob& job, const ConversionContext& context) {
  // The markup is written only once it is complete, so a failed allocation leaves every file
  // as it was.
  try {
    return ConvertOne(job, context);
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  Report(context.messages, std::string(kProgramName) + ": not enough memory to convert " +
                               job.input + "; nothing was written");
  return false;
}

}  // namespace tintra::cli
