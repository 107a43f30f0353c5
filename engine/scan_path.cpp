#include "engine/scan_path.h"

#include <atomic>

#include "engine/processor_features.h"

namespace tintra {
namespace {

bool ProcessorHasSsse3() {
#if defined(TINTRA_SHUFFLE_SCAN)
  return Processor().ssse3;
#else
  return false;
#endif
}

std::atomic<ScanPath> g_path{RunnableScanPath(ScanPath::Shuffle, ProcessorHasSsse3())};

}  // namespace

bool HasShuffleScan() {
  return BuildHasShuffleScan() && ProcessorHasSsse3();
}

ScanPath RunnableScanPath(ScanPath wanted, bool processor_has_ssse3) {
  if (wanted == ScanPath::Shuffle && !(BuildHasShuffleScan() && processor_has_ssse3)) {
    wanted = ScanPath::Vector;
  }
  if (wanted == ScanPath::Vector && !HasVectorScan()) wanted = ScanPath::Scalar;
  return wanted;
}

void SetScanPath(ScanPath path) {
  g_path.store(RunnableScanPath(path, ProcessorHasSsse3()), std::memory_order_relaxed);
}

ScanPath CurrentScanPath() {
  return g_path.load(std::memory_order_relaxed);
}

}  // namespace tintra
