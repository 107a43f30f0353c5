#include "engine/processor_features.h"

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#include <cpuid.h>
#define TINTRA_ASK_CPUID 1
#endif

namespace tintra {
namespace {

#if defined(TINTRA_ASK_CPUID)
constexpr unsigned kSsse3 = 1u << 9;      // leaf 1, ECX
constexpr unsigned kOsXsave = 1u << 27;   // leaf 1, ECX: XGETBV may be used
constexpr unsigned kAvx = 1u << 28;       // leaf 1, ECX
constexpr unsigned kPopcnt = 1u << 23;    // leaf 1, ECX
constexpr unsigned kBmi1 = 1u << 3;       // leaf 7, EBX
constexpr unsigned kAvx2 = 1u << 5;       // leaf 7, EBX
constexpr unsigned kXmmYmmState = 0x6;    // XCR0: the system saves SSE and AVX registers

unsigned ExtendedControlRegister0() {
  unsigned low = 0;
  unsigned high = 0;
  __asm__ volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
  return low;
}

ProcessorFeatures Ask() {
  ProcessorFeatures features;
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return features;
  features.ssse3 = (ecx & kSsse3) != 0;
  features.popcnt = (ecx & kPopcnt) != 0;
  const bool avx_usable = (ecx & kAvx) && (ecx & kOsXsave) &&
                          (ExtendedControlRegister0() & kXmmYmmState) == kXmmYmmState;
  unsigned ebx7 = 0;
  if (__get_cpuid_count(7, 0, &eax, &ebx7, &ecx, &edx)) {
    features.avx2 = avx_usable && (ebx7 & kAvx2) != 0;
    features.bmi = (ebx7 & kBmi1) != 0;
  }
  return features;
}
#else
ProcessorFeatures Ask() { return {}; }
#endif

}  // namespace

const ProcessorFeatures& Processor() {
  static const ProcessorFeatures features = Ask();
  return features;
}

}  // namespace tintra
