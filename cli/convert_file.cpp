#include "cli/convert_file.h"

#include <unistd.h>

#include <cerrno>
#include <new>
#include <stdexcept>
#include <string>

#include "engine/colorizer.h"
#include "engine/html_document.h"
#include "engine/messages.h"
#include "engine/source_type.h"
#include "engine/syntax_file.h"
#include "platform/code_page.h"
#include "platform/fd_io.h"
#include "platform/file_io.h"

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

std::string ColorizeText(std::string_view type, std::string_view text,
                         const ConversionContext& context) {
  SyntaxTables tables;
  if (LoadSyntaxTables(context.stx_dir, type, tables) == SyntaxLoad::CannotOpen) {
    Report(context.messages, type);
    Report(context.messages, text::kSyntaxFileError);
  }
  ColorizeOptions options{context.options.dialect, context.options.line_numbers};
  if (KindOfType(type) == SourceKind::Asm) {
    return ColorizeAsm(text, context.settings, options, tables);
  }
  return ColorizeCpp(text, context.settings, options, tables);
}

// The page's title names the output file in the page's own code page; a path whose bytes are
// not UTF-8 is taken as it is.
std::string DocumentFor(const ConversionJob& job, const std::string& markup) {
  const std::string& named = job.output.standard_output ? job.input : job.output.path;
  std::string title_path = platform::Gb18030FromUtf8(named).value_or(named);
  return BuildHtmlDocument(title_path, markup);
}

bool Deliver(const ConversionJob& job, const ConversionContext& context, std::string_view bytes) {
  if (job.output.standard_output) {
    auto error = context.streams.output_closed ? platform::ErrorFromErrno(EBADF)
                                               : platform::WriteAll(STDOUT_FILENO, bytes);
    if (!error) return true;
    Report(context.messages, std::string(kProgramName) + ": standard output", *error);
    return false;
  }
  if (auto error = platform::WriteFileReplacing(job.output.path, bytes)) {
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
  std::string markup = ColorizeText(type, TextBeforeNul(source), context);
  if (!context.options.document) return Deliver(job, context, markup);
  return Deliver(job, context, DocumentFor(job, markup));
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
