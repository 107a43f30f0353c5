// Where a streamed conversion puts its markup: the next bytes each time the writer's buffer
// fills, and the rest at the end, so that memory does not grow with the output.
#pragma once

#include <cstddef>
#include <string_view>

namespace tintra {

class MarkupSink {
 public:
  // The next bytes of the markup; `markup` is valid only during the call.
  virtual void Write(std::string_view markup) = 0;

  // The conversion has read the source up to `offset` and goes on after it: the bytes before it
  // are not needed soon (they are read again only to look a few bytes back, over a run of
  // double-byte characters at most). A caller holding a large source may release that memory;
  // it must stay readable. The line count for line numbers reads the whole source first and
  // reports its progress the same way; the scan then starts again at offset 0.
  virtual void PassedSource(std::size_t offset) { static_cast<void>(offset); }

  // How often PassedSource is called: once per this many source bytes, roughly.
  static constexpr std::size_t kPassedSourceStep = std::size_t{1} << 20;

 protected:
  ~MarkupSink() = default;
};

}  // namespace tintra
