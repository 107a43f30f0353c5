#include "cli/convert_file.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/languages.h"
#include "cli/messages.h"
#include "engine/colorizer.h"
#include "engine/html_document.h"
#include "engine/language_syntax.h"
#include "engine/source_type.h"
#include "engine/syntax_file.h"
#include "platform/code_page.h"
#include "platform/fd_io.h"
#include "platform/file_io.h"
#include "platform/replacing_file_writer.h"
#include "platform/script_language.h"
#include "platform/source_file.h"
#include "platform/source_text.h"

namespace tintra::cli {

namespace {

void Report(MessageOutput& messages, std::string_view text) {
  messages << text << '\n';
}

// A regular file is mapped, whatever its size, whether it is named or redirected to standard
// input; a pipe or a device is read to its end, within the limit, so that an endless stream
// cannot fill the memory.
std::optional<platform::IoError> ReadSource(const ConversionJob& job,
                                            const ConversionContext& context,
                                            platform::SourceFile& source) {
  std::optional<platform::IoError> error;
  if (job.input != kStandardStream) {
    error = source.Open(job.input, kMaxSourceBytes);
  } else if (context.streams.input_closed) {
    error = platform::ErrorFromErrno(EBADF);
  } else {
    error = source.OpenInput(STDIN_FILENO, kMaxSourceBytes);
  }
  if (error && error->errnum == EFBIG) {
    error->what +=
        "; at most " + std::to_string(kMaxSourceBytes >> 20) + " MiB are read from a stream";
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

// The syntax of one conversion: the word lists and, for a language described by its syntax
// file, its rules.
struct JobSyntax {
  SyntaxTables tables;
  LanguageRules rules;
};

std::vector<std::string> FoldersOf(const ConversionContext& context) {
  return context.stx_folders.empty() ? std::vector<std::string>{context.stx_dir}
                                     : context.stx_folders;
}

// Without its file the conversion goes on and colours no word; a language whose section breaks
// the format converts as plain text.
JobSyntax LoadReportedSyntax(const Language& language, const ConversionContext& context) {
  JobSyntax syntax;
  // A later folder's file of this name that cannot be read leaves the language to an earlier
  // one's; the user is told why their file does not count.
  for (const RegistryProblem& problem : language.passed_over) {
    Report(context.messages,
           message::CannotRead(problem.path, message::Reason(platform::IoError{
                                                 problem.errnum, problem.error.what})));
  }
  LanguageSyntax loaded = LoadLanguageSyntax(language, FoldersOf(context), syntax.tables);
  switch (loaded.loaded) {
    case SyntaxLoad::Loaded:
      break;
    case SyntaxLoad::CannotOpen:
      Report(context.messages, message::SyntaxFileMissing(loaded.path));
      break;
    case SyntaxLoad::CannotRead:
      Report(context.messages,
             message::CannotRead(loaded.path, message::Reason(platform::IoError{
                                                  loaded.reason_errnum, loaded.reason})));
      break;
  }
  if (loaded.section_error) {
    Report(context.messages, message::SyntaxFileFault(loaded.path, loaded.section_error->line,
                                                      loaded.section_error->what));
  }
  syntax.rules = std::move(loaded.rules);
  return syntax;
}

// Where one job's markup goes as it is made: the output file, which takes its name only once
// the whole page is there, or standard output. The first failure is kept; what comes after it
// is dropped. The source's pages behind the scan are handed back as it goes.
class JobOutput final : public MarkupSink {
 public:
  JobOutput(const ConversionJob& job, const ConversionContext& context,
            platform::SourceFile& source)
      : job_(job), context_(context), source_(source) {}

  std::optional<platform::IoError> Open() {
    if (job_.output.standard_output) {
      if (context_.streams.output_closed) failure_ = platform::ErrorFromErrno(EBADF);
      return failure_;
    }
    if (NamesClosedStandardOutput(job_.output.path, context_.streams)) {
      failure_ = platform::ErrorFromErrno(EBADF);
      return failure_;
    }
    failure_ = file_.Open(job_.output.path, platform::Durability::AgainstKill);
    return failure_;
  }
  void Write(std::string_view bytes) override {
    if (failure_) return;
    failure_ = job_.output.standard_output ? platform::WriteAll(STDOUT_FILENO, bytes)
                                           : file_.Append(bytes);
  }
  void PassedSource(std::size_t offset) override { source_.ReleaseBefore(offset); }
  // Gives the file its name; until then (and without this call) the old file stays.
  std::optional<platform::IoError> Finish() {
    if (!failure_ && !job_.output.standard_output) failure_ = file_.Commit();
    return failure_;
  }

 private:
  const ConversionJob& job_;
  const ConversionContext& context_;
  platform::SourceFile& source_;
  platform::ReplacingFileWriter file_;
  std::optional<platform::IoError> failure_;
};

void ReportOutputError(const ConversionJob& job, const ConversionContext& context,
                       const platform::IoError& error) {
  if (job.output.standard_output || NamesClosedStandardOutput(job.output.path, context.streams)) {
    ReportStandardOutputError(error, context.messages);
  } else {
    Report(context.messages, message::CannotWrite(job.output.path, message::Reason(error)));
  }
}

// Colours the prepared source into the job's output: the markup, or the HTML page around it,
// streamed through a fixed block, so memory does not grow with the output.
bool ConvertAndDeliver(const ConversionJob& job, const Language& language,
                       platform::SourceFile& source, const ConversionContext& context) {
  const platform::SourceText text = source.Prepare(context.encoding);
  const JobSyntax syntax = LoadReportedSyntax(language, context);
  const ColorizeOptions options{context.options.dialect, context.options.line_numbers,
                                text.encoding, &syntax.rules};
  JobOutput output(job, context, source);
  if (auto error = output.Open()) {
    ReportOutputError(job, context, *error);
    return false;
  }
  const bool document = context.options.document;
  if (document) output.Write(HtmlDocumentHead(TitlePath(job, text.encoding), text.encoding));
  StreamColorized(output, language.kind, text.text, context.settings, options, syntax.tables);
  if (document) output.Write(kHtmlDocumentTail);
  if (source.Shrank()) {
    // Part of what was read is gone: the page would not be the source's. The file is not
    // given its name.
    Report(context.messages, message::CannotRead(job.input, message::ShrankWhileRead()));
    return false;
  }
  if (source.ChangedSinceOpened()) {
    // Rewritten in place while it was read: the page may be half the old text, half the new.
    Report(context.messages, message::CannotRead(job.input, message::ChangedWhileRead()));
    return false;
  }
  if (auto error = output.Finish()) {
    ReportOutputError(job, context, *error);
    return false;
  }
  if (!job.output.standard_output && !context.options.quiet) {
    Report(context.messages, message::Written(job.output.path));
  }
  return true;
}

bool ConvertOne(const ConversionJob& job, const ConversionContext& context) {
  if (job.input.empty()) {
    Report(context.messages, message::NoSourceFile());
    return false;
  }
  platform::SourceFile source;
  if (auto error = ReadSource(job, context, source)) {
    Report(context.messages, message::CannotRead(job.input, message::Reason(*error)));
    return false;
  }
  // The file is read before its type is judged, so a missing file always reports the read.
  // The type as typed, or the file's extension, is what messages show.
  std::string type(context.options.type ? *context.options.type : ExtensionOf(job.input));
  const LanguageRegistry& languages =
      context.languages ? *context.languages : LanguageRegistry::BuiltIn();
  const Language* language =
      context.options.type ? languages.ForType(type) : languages.ForPath(job.input);
  // A script named without an extension ("configure", a program in a bin folder) says its
  // language on its first line.
  if (!language && !context.options.type) {
    language = platform::LanguageOfScript(languages, source.Bytes());
  }
  if (!language) {
    // The registry read for this run already knows every name; read one only where there is none.
    const std::vector<std::string> known =
        context.languages ? context.languages->Names() : KnownTypes(context.options);
    Report(context.messages, message::UnsupportedType(job.input, type, known));
    return false;
  }
  if (WouldOverwriteInput(job.input, job.output)) {
    Report(context.messages, message::IsTheSourceItself(job.output.path));
    return false;
  }
  return ConvertAndDeliver(job, *language, source, context);
}

}  // namespace

bool ConvertFile(const ConversionJob& job, const ConversionContext& context) {
  // A file takes its name only once it is complete, so a failed allocation leaves every file as
  // it was; standard output may have had a part.
  try {
    return ConvertOne(job, context);
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  Report(context.messages, message::NotEnoughMemoryFor(job.input, job.output.standard_output));
  return false;
}

}  // namespace tintra::cli
