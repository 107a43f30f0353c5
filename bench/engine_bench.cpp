// Throughput of the two colorizers on real and generated inputs.
//
//   engine_bench [benchmark flags] [--reuse-memory] [--scalar-scan | --vector-scan] [inputs...]
//
// --scalar-scan runs the portable scalar loops, --vector-scan the SSE2 ones, instead of the
// fastest form this processor runs (the shuffle one with SSSE3), to set them side by side.
//
// Every input runs in both dialects with line numbers off and on. Beside each colorizer run
// stands a floor run: a plain copy of the input into a fresh buffer the size of that run's
// output, which reads every input byte and writes every output byte once, as the colorizer
// must, and so shows how far the scanner itself is from the memory-bound limit. Beside them,
// Classify runs a first stage that turns the input into masks 64 bytes at a time
// (bench/block_masks.h), in each form the processor runs: what such a stage would cost a scan.
#include <benchmark/benchmark.h>

#include <cstring>

#include "engine/scan_path.h"
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <iostream>
#include <string>
#include <vector>

#include "bench/bench_inputs.h"
#include "bench/block_masks.h"
#include "engine/colorizer.h"
#include "engine/syntax_file.h"

namespace tintra::bench {
namespace {

struct Variant {
  MarkupDialect dialect;
  bool show_line_numbers;
};

constexpr Variant kVariants[] = {{MarkupDialect::HTML, false},
                                 {MarkupDialect::HTML, true},
                                 {MarkupDialect::UBB, false},
                                 {MarkupDialect::UBB, true}};

std::string DialectName(MarkupDialect dialect) {
  switch (dialect) {
    case MarkupDialect::HTML:
      return "HTML";
    case MarkupDialect::UBB:
      return "UBB";
  }
  return {};
}

std::string VariantName(const Variant& variant) {
  return DialectName(variant.dialect) + (variant.show_line_numbers ? "/lines" : "/plain");
}

std::string Colorize(const BenchInput& input, const SyntaxTables& tables, const Variant& variant) {
  const ColorizeOptions options{variant.dialect, variant.show_line_numbers};
  const ConversionSettings settings;
  return tintra::Colorize(input.kind, input.text, settings, options, tables);
}

void ReportSizes(benchmark::State& state, const BenchInput& input, std::size_t output_size) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(input.text.size()));
  state.counters["out/in"] = input.text.empty() ? 0.0
                                                : static_cast<double>(output_size) /
                                                      static_cast<double>(input.text.size());
}

void RunColorizer(benchmark::State& state, const BenchInput& input, const SyntaxTables& tables,
                  Variant variant) {
  std::size_t output_size = 0;
  for (auto _ : state) {
    std::string markup = Colorize(input, tables, variant);
    output_size = markup.size();
    benchmark::DoNotOptimize(markup.data());
    benchmark::ClobberMemory();
  }
  ReportSizes(state, input, output_size);
}

// Reads the input as often as it takes to fill the output size: read, expand, write.
void RunFloor(benchmark::State& state, const BenchInput& input, std::size_t output_size) {
  for (auto _ : state) {
    std::string out;
    out.reserve(output_size);
    while (out.size() < output_size && !input.text.empty()) {
      out.append(input.text, 0, std::min(input.text.size(), output_size - out.size()));
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  ReportSizes(state, input, output_size);
}

// Loads the word lists the way a conversion does, to show what the per-conversion reload costs.
void RunLoadSyntax(benchmark::State& state, std::string type) {
  SyntaxTables tables;
  for (auto _ : state) {
    LoadSyntaxTables(TINTRA_BENCH_STX_DIR, type, tables);
    benchmark::DoNotOptimize(tables);
  }
}

bool LoadTables(const std::string& type, SyntaxTables& tables) {
  if (LoadSyntaxTables(TINTRA_BENCH_STX_DIR, type, tables) == SyntaxLoad::Loaded) return true;
  std::cerr << "engine_bench: cannot open " << SyntaxFilePath(TINTRA_BENCH_STX_DIR, type) << "\n";
  return false;
}

// Milliseconds for the big files, microseconds for the small ones, so both read as numbers.
benchmark::TimeUnit UnitFor(const BenchInput& input) {
  return input.text.size() >= (4u << 20) ? benchmark::kMillisecond : benchmark::kMicrosecond;
}

constexpr std::size_t kMaskWindowBlocks = 1024;  // 64 KiB of text a window

void RunClassify(benchmark::State& state, const BenchInput& input, MaskForm form) {
  std::vector<BlockMasks> window(kMaskWindowBlocks);
  for (auto _ : state) {
    benchmark::DoNotOptimize(ClassifyText(input.text, form, window));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(input.text.size()));
}

// Every vector form must give the scalar form's masks, or its time would measure something else.
bool MasksAgree(const BenchInput& input, MaskForm form) {
  std::vector<BlockMasks> window(kMaskWindowBlocks);
  const std::uint64_t expected = ClassifyText(input.text, MaskForm::Scalar, window);
  return ClassifyText(input.text, form, window) == expected;
}

bool RegisterClassify(const BenchInput& input) {
  const std::pair<MaskForm, const char*> forms[] = {
      {MaskForm::Scalar, "scalar"}, {MaskForm::Ssse3, "ssse3"}, {MaskForm::Avx2, "avx2"}};
  for (const auto& [form, name] : forms) {
    if (!Runs(form)) continue;
    if (!MasksAgree(input, form)) {
      std::cerr << "engine_bench: the " << name << " masks differ on " << input.name << "\n";
      return false;
    }
    benchmark::RegisterBenchmark(("Classify/" + input.name + "/" + name).c_str(), RunClassify,
                                 input, form)
        ->Unit(UnitFor(input));
  }
  return true;
}

void RegisterInput(const BenchInput& input, const SyntaxTables& tables) {
  const benchmark::TimeUnit unit = UnitFor(input);
  for (const Variant& variant : kVariants) {
    const std::string suffix = input.name + "/" + VariantName(variant);
    benchmark::RegisterBenchmark(("Colorize/" + suffix).c_str(), RunColorizer, input, tables,
                                 variant)
        ->Unit(unit);
    const std::size_t output_size = Colorize(input, tables, variant).size();
    benchmark::RegisterBenchmark(("Floor/" + suffix).c_str(), RunFloor, input, output_size)
        ->Unit(unit);
  }
}

}  // namespace
}  // namespace tintra::bench

// With glibc, buffers above a size threshold are fresh mappings each time, so every run pays
// the kernel for faulting in its output: what a one-shot conversion pays, and the number to
// quote. --reuse-memory keeps freed memory in the process instead, which leaves the scanner's
// own cost.
void ReuseMemory() {
#ifdef __GLIBC__
  mallopt(M_MMAP_THRESHOLD, 1 << 30);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
#else
  std::cerr << "engine_bench: --reuse-memory needs glibc; ignored\n";
#endif
}

int main(int argc, char** argv) {
  using namespace tintra::bench;
  benchmark::Initialize(&argc, argv);
  std::vector<std::string> paths;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--reuse-memory") == 0) {
      ReuseMemory();
      continue;
    }
    if (std::strcmp(argv[i], "--scalar-scan") == 0) {
      tintra::SetScanPath(tintra::ScanPath::Scalar);
      continue;
    }
    if (std::strcmp(argv[i], "--vector-scan") == 0) {
      tintra::SetScanPath(tintra::ScanPath::Vector);
      continue;
    }
    if (std::strncmp(argv[i], "--", 2) == 0) {
      std::cerr << "engine_bench: unknown option " << argv[i] << "\n";
      return 2;
    }
    paths.emplace_back(argv[i]);
  }
  for (const char* type : {"c", "cpp", "asm"}) {
    benchmark::RegisterBenchmark((std::string("LoadSyntax/") + type).c_str(), RunLoadSyntax,
                                 std::string(type))
        ->Unit(benchmark::kMicrosecond);
  }
  for (const BenchInput& input : LoadBenchInputs(paths)) {
    tintra::SyntaxTables tables;
    if (!LoadTables(input.type, tables)) return 1;
    RegisterInput(input, tables);
    if (!RegisterClassify(input)) return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
