#include "bench/bench_inputs.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string_view>

namespace tintra::bench {
namespace {

// The CR LF forms: only CR LF is a line break, so these exercise line numbers and "<br>".
constexpr std::string_view kDefaultFiles[] = {"sqlite3.crlf.c", "x86.crlf.asm", "gb2312.crlf.c",
                                              "paste.crlf.c"};

std::optional<std::string> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return std::move(bytes).str();
}

std::string BaseName(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string LowerCase(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

std::optional<BenchInput> InputFromFile(const std::string& path) {
  const std::string type = LowerCase(ExtensionOf(path));
  const SourceKind kind = KindOfType(type);
  if (kind == SourceKind::Unsupported) {
    std::cerr << "engine_bench: skipping " << path << ": not a .c, .cpp or .asm file\n";
    return std::nullopt;
  }
  std::optional<std::string> bytes = ReadFile(path);
  if (!bytes) return std::nullopt;
  return BenchInput{BaseName(path), type, kind, std::string(TextBeforeNul(*bytes))};
}

std::vector<std::string> SplitList(std::string_view list) {
  std::vector<std::string> items;
  std::size_t start = 0;
  while (start <= list.size()) {
    std::size_t end = std::min(list.find(':', start), list.size());
    if (end > start) items.emplace_back(list.substr(start, end - start));
    start = end + 1;
  }
  return items;
}

std::vector<std::string> InputPaths(const std::vector<std::string>& paths) {
  if (!paths.empty()) return paths;
  if (const char* list = std::getenv("TINTRA_BENCH_INPUTS"); list && *list) {
    return SplitList(list);
  }
  std::vector<std::string> defaults;
  for (std::string_view file : kDefaultFiles) {
    defaults.push_back(std::string(TINTRA_BENCH_INPUT_DIR) + "/" + std::string(file));
  }
  return defaults;
}

// Repeats `block` until the text holds at least `bytes` bytes.
std::string Repeat(std::string_view block, std::size_t bytes) {
  std::string text;
  text.reserve(bytes + block.size());
  while (text.size() < bytes) text.append(block);
  return text;
}

}  // namespace

std::vector<BenchInput> LoadBenchInputs(const std::vector<std::string>& paths) {
  std::vector<BenchInput> inputs;
  for (const std::string& path : InputPaths(paths)) {
    if (std::optional<BenchInput> input = InputFromFile(path)) inputs.push_back(*input);
  }
  if (inputs.empty()) {
    std::cerr << "engine_bench: no input files found (run bench/fetch_inputs.sh); "
                 "using generated texts\n";
    inputs.push_back({"synthetic.c", "c", SourceKind::Cpp, SyntheticCpp(4 << 20)});
    inputs.push_back({"synthetic.asm", "asm", SourceKind::Asm, SyntheticAsm(1 << 20)});
  }
  return inputs;
}

std::string SyntheticCpp(std::size_t bytes) {
  constexpr std::string_view kBlock =
      "#include <stdio.h>\r\n"
      "/* Counts the lines of a stream.\r\n"
      " * Returns -1 when the stream is NULL. */\r\n"
      "static int count_lines(FILE *in)\r\n"
      "{\r\n"
      "\tint lines = 0, c;\r\n"
      "\tif (in == NULL) return -1;  // nothing to read\r\n"
      "\twhile ((c = fgetc(in)) != EOF) {\r\n"
      "\t\tif (c == '\\n' && lines < INT_MAX) ++lines;\r\n"
      "\t}\r\n"
      "\tprintf(\"%d lines <%s>\\n\", lines, \"\\\"quoted\\\"\");\r\n"
      "\treturn lines;\r\n"
      "}\r\n"
      "\r\n";
  return Repeat(kBlock, bytes);
}

std::string SyntheticAsm(std::size_t bytes) {
  constexpr std::string_view kBlock =
      "; copies ecx dwords from esi to edi\r\n"
      "copy_block proc near\r\n"
      "\tpush\tebp\r\n"
      "\tmov\tebp, esp\t\t; frame\r\n"
      "\tmovdqu\txmm0, [esi + 16]\r\n"
      "\tvpaddd\tymm1, ymm2, ymm3\r\n"
      "\tcld\r\n"
      "\trep movsd\r\n"
      "\tcmp\teax, 0x10\r\n"
      "\tjnz\tshort .done\r\n"
      "msg\tdb\t\"a <string> here\", 0\r\n"
      ".done:\tpop\tebp\r\n"
      "\tret\r\n"
      "copy_block endp\r\n"
      "\r\n";
  return Repeat(kBlock, bytes);
}

}  // namespace tintra::bench
