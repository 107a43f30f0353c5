// The processor's features as our own CPUID reading gives them agree with the compiler
// runtime's table, which the programs no longer link but a test may.
#include <gtest/gtest.h>

#include "engine/processor_features.h"

namespace tintra {
namespace {

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
TEST(ProcessorFeatures, AgreeWithTheCompilerRuntime) {
  __builtin_cpu_init();
  const ProcessorFeatures& asked = Processor();
  EXPECT_EQ(asked.ssse3, __builtin_cpu_supports("ssse3") != 0);
  EXPECT_EQ(asked.popcnt, __builtin_cpu_supports("popcnt") != 0);
  EXPECT_EQ(asked.avx2, __builtin_cpu_supports("avx2") != 0);
  EXPECT_EQ(asked.bmi, __builtin_cpu_supports("bmi") != 0);
}
#endif

}  // namespace
}  // namespace tintra
