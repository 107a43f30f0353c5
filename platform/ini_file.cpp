#include "platform/ini_file.h"

#include <cerrno>
#include <limits>
#include <vector>

namespace tintra::platform {

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

char FoldAscii(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  }
  return true;
}

// One line of the file: [begin, content_end) is its text, [content_end, end) its line end.
struct Line {
  std::size_t begin = 0;
  std::size_t content_end = 0;
  std::size_t end = 0;
};

std::vector<Line> SplitLines(const std::string& text) {
  std::vector<Line> lines;
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t feed = text.find('\n', begin);
    std::size_t end = feed == std::string::npos ? text.size() : feed + 1;
    std::size_t content_end = feed == std::string::npos ? end : feed;
    if (content_end > begin && text[content_end - 1] == '\r') --content_end;
    lines.push_back({begin, content_end, end});
    begin = end;
  }
  return lines;
}

// "[NAME]" with blanks allowed around the line and the name; empty when not a header.
std::optional<std::string_view> SectionNameOf(std::string_view content) {
  content = Trim(content);
  if (content.size() < 2 || content.front() != '[') return std::nullopt;
  std::size_t close = content.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  return Trim(content.substr(1, close - 1));
}

// A "key=value" line: where its key and its value (blanks around both removed) stand.
struct KeyLine {
  std::string_view key;
  std::size_t value_begin = 0;  // offsets into the line's content
  std::size_t value_end = 0;
};

std::optional<KeyLine> KeyLineOf(std::string_view content) {
  std::string_view lead = Trim(content);
  if (lead.empty() || lead.front() == ';' || lead.front() == '[') return std::nullopt;
  std::size_t equals = content.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  KeyLine line{Trim(content.substr(0, equals)), equals + 1, content.size()};
  while (line.value_begin < line.value_end && IsBlank(content[line.value_begin])) {
    ++line.value_begin;
  }
  while (line.value_end > line.value_begin && IsBlank(content[line.value_end - 1])) {
    --line.value_end;
  }
  return line;
}

// Where a key stands, or where it would go: the first section of that name and, inside it, the
// first line of that key. Later duplicates of either are never seen.
struct Location {
  std::optional<std::size_t> section_line;
  std::optional<std::size_t> key_line;
  std::optional<KeyLine> key;
  std::size_t last_entry_line = 0;  // the section's last key line, or its header
};

Location Locate(const std::string& text, const std::vector<Line>& lines, std::string_view section,
                std::string_view key) {
  Location found;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string_view content(text.data() + lines[i].begin, lines[i].content_end - lines[i].begin);
    if (auto name = SectionNameOf(content)) {
      if (found.section_line) break;
      if (EqualsIgnoringAsciiCase(*name, section)) found.section_line = found.last_entry_line = i;
      continue;
    }
    if (!found.section_line) continue;
    auto entry = KeyLineOf(content);
    if (!entry) continue;
    found.last_entry_line = i;
    if (EqualsIgnoringAsciiCase(entry->key, key)) {
      found.key_line = i;
      found.key = entry;
      break;
    }
  }
  return found;
}

// New lines follow the file's own convention, judged by its first line end.
std::string_view LineEndOf(const std::string& text) {
  std::size_t feed = text.find('\n');
  return feed != std::string::npos && feed > 0 && text[feed - 1] == '\r' ? "\r\n" : "\n";
}

// What ends a last line that has no line end yet. A lone CR there, which readers already leave
// out of the line, becomes CR LF: adding a whole line end after it would make the CR part of
// the line, and the next save would then change the line again.
std::string_view EndOfLastLine(const std::string& text, std::string_view line_end) {
  return !text.empty() && text.back() == '\r' ? "\n" : line_end;
}

// A line break inside a name or value would split the entry into lines of another meaning.
std::string_view FirstLineOf(std::string_view text) {
  return text.substr(0, text.find_first_of("\r\n"));
}

std::int32_t ParseDecimal(std::string_view text) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::int64_t magnitude = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    magnitude = magnitude * 10 + (text[i] - '0');
    if (magnitude > kMax + 1) magnitude = kMax + 1;  // saturate; keeps the product in range
  }
  std::int64_t value = negative ? -magnitude : magnitude;
  if (value > kMax) return static_cast<std::int32_t>(kMax);
  if (value < kMin) return static_cast<std::int32_t>(kMin);
  return static_cast<std::int32_t>(value);
}

}  // namespace

std::optional<IoError> IniFile::Load(const std::string& path, IniFile& out) {
  std::string text;
  if (auto error = ReadRegularFileAtMost(path, text, kMaxIniFileBytes)) {
    if (error->errnum != ENOENT) return error;
    text.clear();
  }
  out = IniFile();
  out.file_ = DecodeTextFile(std::move(text));
  return std::nullopt;
}

std::optional<IoError> IniFile::Save(const std::string& path) const {
  return WriteFileReplacing(path, EncodeTextFile(file_), Durability::AgainstPowerLoss);
}

std::optional<std::string> IniFile::Find(std::string_view section, std::string_view key) const {
  std::vector<Line> lines = SplitLines(file_.text);
  Location found = Locate(file_.text, lines, section, key);
  if (!found.key_line) return std::nullopt;
  std::size_t begin = lines[*found.key_line].begin;
  return file_.text.substr(begin + found.key->value_begin,
                           found.key->value_end - found.key->value_begin);
}

std::string IniFile::GetString(std::string_view section, std::string_view key,
                               std::string_view fallback) const {
  auto value = Find(section, key);
  return value ? *value : std::string(fallback);
}

std::int32_t IniFile::GetInt(std::string_view section, std::string_view key,
                             std::int32_t fallback) const {
  auto value = Find(section, key);
  if (!value || value->empty()) return fallback;
  return ParseDecimal(*value);
}

void IniFile::SetString(std::string_view section, std::string_view key, std::string_view value) {
  section = FirstLineOf(section);
  key = FirstLineOf(key);
  value = FirstLineOf(value);
  std::vector<Line> lines = SplitLines(file_.text);
  Location found = Locate(file_.text, lines, section, key);
  std::string_view line_end = LineEndOf(file_.text);
  if (found.key_line) {
    const Line& line = lines[*found.key_line];
    file_.text.replace(line.begin + found.key->value_begin,
                       found.key->value_end - found.key->value_begin, value);
    return;
  }
  std::string entry = std::string(key) + "=" + std::string(value);
  if (found.section_line) {
    const Line& after = lines[found.last_entry_line];
    // Only an LF ends a line: a lone CR at the end of the file would glue the new entry to it.
    bool terminated = after.end > after.begin && file_.text[after.end - 1] == '\n';
    std::string insert = terminated ? entry + std::string(line_end)
                                    : std::string(EndOfLastLine(file_.text, line_end)) + entry;
    file_.text.insert(after.end, insert);
    return;
  }
  if (!file_.text.empty() && file_.text.back() != '\n')
    file_.text += EndOfLastLine(file_.text, line_end);
  file_.text.append("[").append(section).append("]").append(line_end);
  file_.text.append(entry).append(line_end);
}

}  // namespace tintra::platform
