// The texts the engine benchmark runs on.
//
// Real inputs are files: those named on the command line, else those listed in the environment
// variable TINTRA_BENCH_INPUTS (separated by ":"), else the files bench/fetch_inputs.sh writes.
// When none of them can be read, a generated C text and a generated assembly text stand in, so
// the benchmark always has something to measure.
#pragma once

#include <string>
#include <vector>

#include "engine/source_type.h"

namespace tintra::bench {

struct BenchInput {
  std::string name;  // shown in the benchmark's name
  std::string type;  // the type string: "c", "cpp" or "asm"
  SourceKind kind = SourceKind::Cpp;
  std::string text;  // cut at its first NUL, as the programs do
};

// `paths` are the command line's files; empty to fall back to the environment and the defaults.
std::vector<BenchInput> LoadBenchInputs(const std::vector<std::string>& paths);

// About `bytes` bytes of CR LF separated source with keywords, comments, strings and tabs.
std::string SyntheticCpp(std::size_t bytes);
std::string SyntheticAsm(std::size_t bytes);

}  // namespace tintra::bench
