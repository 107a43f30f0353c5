#include "engine/syntax_file.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>
#include <vector>

namespace tintra {
namespace {

constexpr std::array<std::string_view, 3> kHeaders = {"[Keyword]", "[Macro]", "[Register]"};

// Index of the header a line equals exactly, or -1.
int HeaderIndex(std::string_view line) {
  if (line.empty() || line.front() != '[') return -1;
  for (std::size_t h = 0; h < kHeaders.size(); ++h) {
    if (line == kHeaders[h]) return static_cast<int>(h);
  }
  return -1;
}

// The three lists of `bytes`, as views into them, in one walk over the lines as a text-mode
// reader returns them: split at LF, a CR directly before the LF dropped, a last line without
// terminator kept. Each section's entries are the non-empty lines after its first header, up to
// a line equal to one of the other headers; a repeated own header inside the stretch is an
// entry, and a header whose stretch has ended starts none.
std::array<std::vector<std::string_view>, 3> ListsOf(std::string_view bytes) {
  std::array<std::vector<std::string_view>, 3> lists;
  std::array<bool, 3> started = {false, false, false};
  int current = -1;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const void* found = std::memchr(bytes.data() + start, '\n', bytes.size() - start);
    const std::size_t end =
        found ? static_cast<std::size_t>(static_cast<const char*>(found) - bytes.data())
              : bytes.size();
    const std::size_t line_end = (found && end > start && bytes[end - 1] == '\r') ? end - 1 : end;
    const std::string_view line = bytes.substr(start, line_end - start);
    start = end + 1;
    const int header = HeaderIndex(line);
    if (current >= 0 && (header < 0 || header == current)) {
      if (!line.empty()) lists[static_cast<std::size_t>(current)].push_back(line);
      continue;
    }
    current = -1;
    if (header >= 0 && !started[static_cast<std::size_t>(header)]) {
      started[static_cast<std::size_t>(header)] = true;
      current = header;
    }
  }
  return lists;
}

// At most `limit` + 1 bytes, so that a file that grew past the limit after it was judged is
// still told apart from one of exactly `limit` bytes; a file of the `expected` size is read in
// one call. False when reading failed.
bool ReadAtMost(std::FILE* file, std::size_t expected, std::size_t limit, std::string& bytes) {
  std::size_t wanted = std::min(expected, limit) + 1;
  std::size_t size = 0;
  while (true) {
    bytes.resize(size + wanted);
    const std::size_t got = std::fread(bytes.data() + size, 1, wanted, file);
    size += got;
    if (got < wanted || size > limit) break;
    // Grown since it was judged: read on, within the limit.
    wanted = std::min(std::max<std::size_t>(size, 4096), limit + 1 - size);
  }
  bytes.resize(size);
  return std::ferror(file) == 0;
}

std::string TooLargeReason() {
  return std::make_error_code(std::errc::file_too_large).message() + "; at most " +
         std::to_string(kMaxSyntaxFileBytes >> 20) + " MiB are read";
}

// Why a file is refused, and the errno of the same text: EFBIG for a file over the limit, as
// the system says of one, EIO for a failed read, 0 for a file that is no regular file.
struct Refusal {
  std::string* reason;
  int* errnum;

  SyntaxLoad operator()(std::string why, int why_errnum) const {
    if (reason) *reason = std::move(why);
    if (errnum) *errnum = why_errnum;
    return SyntaxLoad::CannotRead;
  }
};

}  // namespace

SyntaxTables ParseSyntaxText(std::string_view bytes) {
  return ParseSyntaxBuffer(std::string(bytes));
}

SyntaxTables ParseSyntaxBuffer(std::string bytes, const std::array<bool, 256>* word_bytes) {
  auto owned = std::make_shared<const std::string>(std::move(bytes));
  auto lists = ListsOf(*owned);
  return SyntaxTables(std::move(owned), std::move(lists[0]), std::move(lists[1]),
                      std::move(lists[2]), word_bytes);
}

std::string SyntaxFilePath(std::string_view folder, std::string_view type) {
  std::string path(folder);
  path += '/';
  for (char c : type) path += (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
  path += ".stx";
  return path;
}

SyntaxLoad LoadSyntaxTables(std::string_view folder, std::string_view type, SyntaxTables& tables,
                            std::string* reason, int* reason_errnum) {
  return LoadSyntaxFile(SyntaxFilePath(folder, type), tables, nullptr, reason, reason_errnum);
}

SyntaxLoad LoadSyntaxFile(const std::string& path, SyntaxTables& tables,
                          ParsedLanguageSection* section, std::string* reason, int* reason_errnum) {
  const Refusal refuse{reason, reason_errnum};
  tables.Clear();
  if (section) *section = ParsedLanguageSection{};
  // Judged before opening: an ifstream cannot open without blocking, and a FIFO would wait for a
  // writer for ever. Missing, a folder or no access: to the user a file that cannot be opened.
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (error || std::filesystem::is_directory(status)) return SyntaxLoad::CannotOpen;
  if (!std::filesystem::is_regular_file(status)) return refuse("Not a regular file", 0);
  std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) size = 0;
  if (size > kMaxSyntaxFileBytes) return refuse(TooLargeReason(), EFBIG);
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return SyntaxLoad::CannotOpen;
  // Read in one call straight into the buffer, so the stream needs no buffer of its own.
  std::setvbuf(file, nullptr, _IONBF, 0);
  std::string bytes;
  const bool read = ReadAtMost(file, static_cast<std::size_t>(size), kMaxSyntaxFileBytes, bytes);
  std::fclose(file);
  if (!read) return refuse(std::make_error_code(std::errc::io_error).message(), EIO);
  if (bytes.size() > kMaxSyntaxFileBytes) return refuse(TooLargeReason(), EFBIG);
  const std::array<bool, 256>* word_bytes = nullptr;
  if (section) {
    *section = ParseLanguageSection(bytes);
    if (section->error) return SyntaxLoad::Loaded;
    if (section->present) word_bytes = &section->section.rules.word_bytes;
  }
  tables = ParseSyntaxBuffer(std::move(bytes), word_bytes);
  return SyntaxLoad::Loaded;
}

}  // namespace tintra
