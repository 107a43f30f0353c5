// Which of the two forms of the byte loops a conversion runs: sixteen bytes at a time with the
// processor's vector instructions where the build has them (SSE2, which every x86-64 has), or
// the portable scalar loops. Both write the same bytes; the switch exists so that tests and
// benchmarks can hold the two side by side.
#pragma once

namespace tintra {

enum class ScanPath { Vector, Scalar };

// True when this build has the vector form.
constexpr bool HasVectorScan() {
#if defined(__SSE2__)
  return true;
#else
  return false;
#endif
}

// The form new conversions use: Vector by default where the build has it. Conversions already
// running keep theirs.
void SetScanPath(ScanPath path);
ScanPath CurrentScanPath();

}  // namespace tintra
