#include "engine/syntax_file.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>
#include <vector>

namespace tintra {
namespace {

constexpr std::array<std::string_view, 3> kHeaders = {"[Keyword]", "[Macro]", "[Register]"};

// Lines as a text-mode reader returns them: split at LF, a CR directly before the LF dropped, a
// last line without terminator kept. A trailing empty piece after the final LF is no line.
std::vector<std::string_view> SplitTextLines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) {
      lines.push_back(bytes.substr(start));
      break;
    }
    std::size_t line_end = (end > start && bytes[end - 1] == '\r') ? end - 1 : end;
    lines.push_back(bytes.substr(start, line_end - start));
    start = end + 1;
  }
  return lines;
}

// Index of the header a line equals exactly, or -1.
int HeaderIndex(std::string_view line) {
  for (std::size_t h = 0; h < kHeaders.size(); ++h) {
    if (line == kHeaders[h]) return static_cast<int>(h);
  }
  return -1;
}

// The entries of section `section`: the non-empty lines after its first header, up to a line
// equal to one of the other headers. A repeated own header inside the stretch is an entry.
std::vector<std::string> SectionEntries(const std::vector<std::string_view>& lines,
                                        const std::vector<int>& headers, std::size_t first,
                                        int section) {
  std::vector<std::string> entries;
  for (std::size_t i = first + 1; i < lines.size(); ++i) {
    if (headers[i] >= 0 && headers[i] != section) break;
    if (!lines[i].empty()) entries.emplace_back(lines[i]);
  }
  return entries;
}

// At most `limit` + 1 bytes, so that a file that grew past the limit after it was judged is
// still told apart from one of exactly `limit` bytes.
std::string ReadAtMost(std::ifstream& in, std::size_t limit) {
  std::string bytes;
  std::array<char, 1 << 16> chunk;
  while (bytes.size() <= limit) {
    const std::size_t wanted = std::min(chunk.size(), limit + 1 - bytes.size());
    in.read(chunk.data(), static_cast<std::streamsize>(wanted));
    if (in.gcount() <= 0) break;
    bytes.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
  }
  return bytes;
}

std::string TooLargeReason() {
  return std::make_error_code(std::errc::file_too_large).message() + "; at most " +
         std::to_string(kMaxSyntaxFileBytes >> 20) + " MiB are read";
}

SyntaxLoad Refuse(std::string* reason, std::string why) {
  if (reason) *reason = std::move(why);
  return SyntaxLoad::CannotRead;
}

}  // namespace

SyntaxTables ParseSyntaxText(std::string_view bytes) {
  const std::vector<std::string_view> lines = SplitTextLines(bytes);
  std::vector<int> headers(lines.size());
  std::array<std::size_t, 3> first = {lines.size(), lines.size(), lines.size()};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    headers[i] = HeaderIndex(lines[i]);
    if (headers[i] >= 0 && first[headers[i]] == lines.size()) first[headers[i]] = i;
  }
  // Each section's stretch ends at the next other header, so the stretches never overlap and
  // the whole file is walked once.
  std::array<std::vector<std::string>, 3> lists;
  for (int section = 0; section < 3; ++section) {
    if (first[section] < lines.size()) {
      lists[section] = SectionEntries(lines, headers, first[section], section);
    }
  }
  return SyntaxTables(std::move(lists[0]), std::move(lists[1]), std::move(lists[2]));
}

std::string SyntaxFilePath(std::string_view folder, std::string_view type) {
  std::string path(folder);
  path += '/';
  for (char c : type) path += (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
  path += ".stx";
  return path;
}

SyntaxLoad LoadSyntaxTables(std::string_view folder, std::string_view type, SyntaxTables& tables,
                            std::string* reason) {
  return LoadSyntaxFile(SyntaxFilePath(folder, type), tables, nullptr, reason);
}

SyntaxLoad LoadSyntaxFile(const std::string& path, SyntaxTables& tables,
                          ParsedLanguageSection* section, std::string* reason) {
  tables.Clear();
  if (section) *section = ParsedLanguageSection{};
  // Judged before opening: an ifstream cannot open without blocking, and a FIFO would wait for a
  // writer for ever. Missing, a folder or no access: to the user a file that cannot be opened.
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (error || std::filesystem::is_directory(status)) return SyntaxLoad::CannotOpen;
  if (!std::filesystem::is_regular_file(status)) return Refuse(reason, "Not a regular file");
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (!error && size > kMaxSyntaxFileBytes) return Refuse(reason, TooLargeReason());
  std::ifstream in(path, std::ios::binary);
  if (!in) return SyntaxLoad::CannotOpen;
  const std::string bytes = ReadAtMost(in, kMaxSyntaxFileBytes);
  if (in.bad()) return Refuse(reason, std::make_error_code(std::errc::io_error).message());
  if (bytes.size() > kMaxSyntaxFileBytes) return Refuse(reason, TooLargeReason());
  if (section) {
    *section = ParseLanguageSection(bytes);
    if (section->error) return SyntaxLoad::Loaded;
  }
  tables = ParseSyntaxText(bytes);
  if (section && section->present) tables.IndexWordsOf(section->section.rules.word_bytes);
  return SyntaxLoad::Loaded;
}

}  // namespace tintra
