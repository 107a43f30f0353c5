// The INI reader and writer, through the settings store, on arbitrary file text. The input's
// first 44 bytes are eleven values to save, the rest is the file as it was before. Checked:
// - reading any text answers every key (no crash, no read past the text);
// - after a save, loading gives back the eleven values saved (colours within 24 bits, the ones
//   a colour picker gives: more digits are cut to six on reading, by design);
// - every line of the old file that is not a line of one of the eleven keys is still there,
//   byte for byte and in its order; only a last line without line end may have gained one;
// - saving the same values again changes no byte.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "platform/file_text_form.h"
#include "platform/ini_file.h"
#include "settings/settings_store.h"

namespace tintra {
namespace {

constexpr std::size_t kValueBytes = 11 * 4;
constexpr std::string_view kKeys[] = {"Keyword",
                                      "Macro",
                                      "Register",
                                      "Quotation",
                                      "Comment",
                                      "LineNum",
                                      "Change_Tab_To_Space",
                                      "Change_Space_To_Nbsp",
                                      "Change_CRLF_To_Br",
                                      "TAB_SPACE",
                                      "LINE_NUM_INDENT"};

std::int32_t* Members(ConversionSettings& s, std::size_t i) {
  std::int32_t* members[] = {&s.m_clrKeyword,   &s.m_clrMacro,      &s.m_clrRegister,
                             &s.m_clrQuotation, &s.m_clrComment,    &s.m_clrLineNum,
                             &s.m_nTabToSpace,  &s.m_nSpaceToNbsp,  &s.m_nCrlfToBr,
                             &s.m_nTabSpace,    &s.m_nLineNumIndent};
  return members[i];
}

ConversionSettings ValuesFrom(const std::uint8_t* bytes) {
  ConversionSettings settings;
  for (std::size_t i = 0; i < 11; ++i) {
    std::int32_t value;
    std::memcpy(&value, bytes + 4 * i, sizeof value);
    if (i < 6) value &= 0xFFFFFF;
    *Members(settings, i) = value;
  }
  return settings;
}

// A per-process file in memory-backed storage where there is some.
const std::string& ScratchPath() {
  static const std::string path = [] {
    const char* folder = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    return std::string(folder) + "/tintra-fuzz-ini-" + std::to_string(getpid()) + ".ini";
  }();
  return path;
}

void WriteFile(const std::string& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Lines with their LF; the last one may lack it.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    std::size_t feed = text.find('\n');
    std::size_t length = feed == std::string_view::npos ? text.size() : feed + 1;
    lines.push_back(text.substr(0, length));
    text.remove_prefix(length);
  }
  return lines;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// A line without its line end: LF, or CR LF.
std::string_view Content(std::string_view line) {
  if (!line.ends_with('\n')) return line;
  line.remove_suffix(1);
  if (line.ends_with('\r')) line.remove_suffix(1);
  return line;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(a[i])) !=
        std::toupper(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// A "key=value" line of one of the eleven keys, in whatever section: a save may rewrite it.
bool MayBeOwned(std::string_view line) {
  const std::string_view content = Content(line);
  const std::string_view lead = Trimmed(content);
  if (lead.empty() || lead.front() == ';' || lead.front() == '[') return false;
  const std::size_t equals = content.find('=');
  if (equals == std::string_view::npos) return false;
  const std::string_view key = Trimmed(content.substr(0, equals));
  for (std::string_view known : kKeys) {
    if (SameIgnoringCase(key, known)) return true;
  }
  return false;
}

// `now` is `old`, or `old` with a line end added (the file's own LF or CR LF).
bool GainedLineEnd(std::string_view old, std::string_view now) {
  if (!now.starts_with(old)) return false;
  const std::string_view added = now.substr(old.size());
  return added.empty() || added == "\n" || added == "\r\n";
}

void CheckOtherLinesKept(std::string_view before, std::string_view after) {
  const std::vector<std::string_view> old_lines = Lines(before);
  const std::vector<std::string_view> new_lines = Lines(after);
  std::size_t next = 0;
  for (std::size_t i = 0; i < old_lines.size(); ++i) {
    if (MayBeOwned(old_lines[i])) continue;
    const bool last = i + 1 == old_lines.size() && !old_lines[i].ends_with('\n');
    while (next < new_lines.size() && !(last ? GainedLineEnd(old_lines[i], new_lines[next])
                                             : new_lines[next] == old_lines[i])) {
      ++next;
    }
    FUZZ_CHECK(next < new_lines.size());
    ++next;
  }
}

}  // namespace
}  // namespace tintra

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tintra;
  if (size < kValueBytes) return 0;
  const ConversionSettings values = ValuesFrom(data);
  const std::string_view before(reinterpret_cast<const char*>(data) + kValueBytes,
                                size - kValueBytes);

  const platform::IniFile file{std::string(before)};
  for (std::string_view section : {"COLORS", "MISC", ""}) {
    for (std::string_view key : kKeys) {
      (void)file.GetString(section, key, "fallback");
      (void)file.GetInt(section, key, 7);
    }
  }

  const std::string& path = ScratchPath();
  WriteFile(path, before);
  FUZZ_CHECK(!SaveSettings(path, values));
  const std::string after = ReadFile(path);
  FUZZ_CHECK(LoadSettings(path) == values);
  // A file with a byte-order mark keeps its form; its lines are compared as its text says.
  const platform::DecodedText old_text = platform::DecodeTextFile(std::string(before));
  const platform::DecodedText new_text = platform::DecodeTextFile(after);
  FUZZ_CHECK(new_text.form == old_text.form);
  CheckOtherLinesKept(old_text.text, new_text.text);
  FUZZ_CHECK(!SaveSettings(path, values));
  FUZZ_CHECK(ReadFile(path) == after);
  return 0;
}
