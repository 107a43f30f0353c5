// Which of the forms of the byte loops a conversion runs: sixteen bytes at a time with the
// processor's shuffle instruction (SSSE3, chosen at run time where the processor has it), with
// the vector instructions every x86-64 has (SSE2), or the portable scalar loops. All write the
// same bytes; the switch exists so that tests and benchmarks can hold the forms side by side.
#pragma once

namespace tintra {

enum class ScanPath { Shuffle, Vector, Scalar };

// True when this build has the SSE2 form.
constexpr bool HasVectorScan() {
#if defined(__SSE2__)
  return true;
#else
  return false;
#endif
}

// True when this build has the shuffle form: it is compiled for SSSE3 function by function and
// chosen only after asking the processor, so the program still runs on an x86-64 without it.
#if defined(__SSE2__) && (defined(__GNUC__) || defined(__clang__))
#define TINTRA_SHUFFLE_SCAN 1
#endif
constexpr bool BuildHasShuffleScan() {
#if defined(TINTRA_SHUFFLE_SCAN)
  return true;
#else
  return false;
#endif
}

// True when this build has the shuffle form and this processor can run it.
bool HasShuffleScan();

// The form closest to `wanted` that a processor with or without SSSE3 can run in this build:
// the shuffle form falls back to the SSE2 one, that to the scalar loops.
ScanPath RunnableScanPath(ScanPath wanted, bool processor_has_ssse3);

// The form new conversions use: the fastest this processor runs by default. Conversions already
// running keep theirs.
void SetScanPath(ScanPath path);
ScanPath CurrentScanPath();

}  // namespace tintra
