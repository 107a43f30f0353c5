// What the processor offers the byte loops that are chosen at run time.
//
// Asked of the processor itself, with a few CPUID instructions on first use, rather than
// through the compiler runtime's feature table: linking that table in runs its set-up before
// main in every process, asking every leaf the processor has, and in a virtual machine each
// CPUID traps to the hypervisor. For a short paste that set-up alone was a noticeable part of
// the whole run.
#pragma once

namespace tintra {

struct ProcessorFeatures {
  bool ssse3 = false;
  bool popcnt = false;
  bool avx2 = false;  // the instructions and the operating system's saving of their registers
  bool bmi = false;
};

// The answer for this processor, asked once per process; all false where the build is not for
// x86-64 or the compiler offers no way to ask.
const ProcessorFeatures& Processor();

}  // namespace tintra
