#include "cli/message_output.h"

#include "platform/fd_io.h"

namespace tintra::cli {

void DescriptorMessages::Put(std::string_view text) {
  held_ += text;
  if (!held_.empty() && held_.back() == '\n') Flush();
}

void DescriptorMessages::Flush() {
  if (held_.empty()) return;
  platform::WriteAll(fd_, held_);
  held_.clear();
}

}  // namespace tintra::cli
