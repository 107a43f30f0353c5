#include "cli/large_buffer.h"

#include <sys/mman.h>

#include <cstdint>

namespace tintra::cli {

namespace {

constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
// Below this the few small-page faults cost less than the advice.
constexpr std::size_t kLargeBuffer = std::size_t{4} << 20;

// Only the huge pages that lie wholly inside the buffer are advised; the advice is a hint, so a
// system that ignores or refuses it loses nothing.
void AdviseHugePages(char* begin, std::size_t size) {
#ifdef MADV_HUGEPAGE
  const auto first = (reinterpret_cast<std::uintptr_t>(begin) + kHugePage - 1) & ~(kHugePage - 1);
  const auto last = (reinterpret_cast<std::uintptr_t>(begin) + size) & ~(kHugePage - 1);
  if (last > first) {
    (void)::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
  }
#else
  (void)begin;
  (void)size;
#endif
}

}  // namespace

void PrepareLargeBuffer(std::string& buffer, std::size_t capacity) {
  if (capacity > buffer.capacity()) buffer.reserve(capacity);
  if (buffer.capacity() >= kLargeBuffer) AdviseHugePages(buffer.data(), buffer.capacity());
}

}  // namespace tintra::cli
