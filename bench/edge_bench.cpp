// The text edge alone: how long preparing a source for the engine takes (the first NUL, the
// lone line ends, the encoding), as the command line prepares a mapped file.
//
//   edge_bench [--rounds N] [--form avx2|sse2|scalar] FILE...
//
// Every file is read into memory and touched first, so the figure is the passes' own cost and
// not the page cache's. Prints, per file, the median of N rounds in microseconds, the text's
// size after preparation and the encoding judged. --form runs the pass's classification in
// that form instead of the fastest one the processor runs.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/edge_pass.h"
#include "platform/source_text.h"

namespace {

std::string ReadWhole(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

double MedianMicroseconds(const std::string& bytes, int rounds,
                          tintra::platform::SourceText& last) {
  std::vector<double> times;
  std::string copy;
  for (int round = 0; round < rounds; ++round) {
    copy.clear();
    const auto start = std::chrono::steady_clock::now();
    last = tintra::platform::PrepareMappedText(bytes, copy);
    const auto stop = std::chrono::steady_clock::now();
    times.push_back(std::chrono::duration<double, std::micro>(stop - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 31;
  int first = 1;
  while (first + 1 < argc && argv[first][0] == '-') {
    const std::string option = argv[first];
    const std::string value = argv[first + 1];
    if (option == "--rounds") {
      rounds = std::max(1, std::atoi(value.c_str()));
    } else if (option == "--form") {
      using tintra::platform::EdgeForm;
      const EdgeForm form = value == "scalar" ? EdgeForm::Scalar
                            : value == "sse2" ? EdgeForm::Sse2
                                              : EdgeForm::Avx2;
      tintra::platform::SetEdgeForm(form);
    } else {
      break;
    }
    first += 2;
  }
  if (first >= argc) {
    std::fprintf(stderr, "usage: edge_bench [--rounds N] [--form avx2|sse2|scalar] FILE...\n");
    return 2;
  }
  for (int i = first; i < argc; ++i) {
    const std::string bytes = ReadWhole(argv[i]);
    tintra::platform::SourceText text;
    const double microseconds = MedianMicroseconds(bytes, rounds, text);
    std::printf("%-40s %10.1f us %10zu bytes %s\n", argv[i], microseconds, text.text.size(),
                text.encoding == tintra::TextEncoding::Utf8 ? "utf-8" : "code page");
  }
  return 0;
}
