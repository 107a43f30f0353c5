// Converting many FILEs at once, with the messages of a run one after the other.
//
// Every FILE is independent, so several are converted at the same time, each on its own
// thread. Each conversion writes its messages to a buffer of its own, and the buffers are
// printed in the order of the arguments as soon as every earlier one is complete: standard
// error reads exactly as if the FILEs had been converted one by one.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/convert_file.h"
#include "cli/output_naming.h"

namespace tintra::cli {

struct BatchTask {
  ConversionJob job;
  std::optional<std::string> refusal;  // set: the job does not run, this is its message
};

// Runs the tasks on at most `threads` threads; false when any of them failed. A batch in which
// some FILE is the output of another runs in order, on this thread, since the result then
// depends on the order.
bool ConvertBatch(const std::vector<BatchTask>& tasks, const ConversionContext& context,
                  unsigned threads);

}  // namespace tintra::cli
