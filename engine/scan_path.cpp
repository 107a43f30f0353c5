#include "engine/scan_path.h"

#include <atomic>

namespace tintra {
namespace {

std::atomic<ScanPath> g_path{HasVectorScan() ? ScanPath::Vector : ScanPath::Scalar};

}  // namespace

void SetScanPath(ScanPath path) {
  g_path.store(HasVectorScan() ? path : ScanPath::Scalar, std::memory_order_relaxed);
}

ScanPath CurrentScanPath() {
  return g_path.load(std::memory_order_relaxed);
}

}  // namespace tintra
