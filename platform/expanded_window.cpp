#include "platform/expanded_window.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#if defined(__has_include)
#if __has_include(<valgrind/valgrind.h>)
#include <valgrind/valgrind.h>
#endif
#endif

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>

#include "platform/edge_pass.h"

namespace tintra::platform {
namespace {

// The windows in use, for the SIGSEGV handler: it may only read atomics, make system calls and
// fill the window it finds (which allocates nothing and takes no lock).
struct WindowSlot {
  std::atomic<std::uintptr_t> begin{0};
  std::atomic<std::uintptr_t> end{0};
  std::atomic<ExpandedWindow*> window{nullptr};
};
constexpr std::size_t kWindowSlots = 256;  // one per running conversion; -j is far below
std::array<WindowSlot, kWindowSlots> g_windows;
std::mutex g_slot_mutex;  // taken only to claim and free slots, never in the handler
struct sigaction g_previous_segv {};

// Bytes past the text that read as NUL, for loads that look a little beyond the end.
constexpr std::size_t kPastTheEnd = 64;

// A read of a window's chunk not yet made: the chunk is filled and the read is retried. A fault
// anywhere else is not ours: the previous handling is restored and the fault happens again,
// ending the process as it would have.
void OnSegmentationFault(int signal, siginfo_t* info, void* context) {
  const int saved_errno = errno;  // the fill's system calls must not change the reader's
  const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
  for (WindowSlot& slot : g_windows) {
    const std::uintptr_t begin = slot.begin.load(std::memory_order_acquire);
    const std::uintptr_t end = slot.end.load(std::memory_order_acquire);
    if (begin == 0 || address < begin || address >= end) continue;
    ExpandedWindow* window = slot.window.load(std::memory_order_acquire);
    if (window != nullptr && window->FillChunkAt(reinterpret_cast<const char*>(address))) {
      errno = saved_errno;
      return;
    }
    break;
  }
  sigaction(SIGSEGV, &g_previous_segv, nullptr);
  errno = saved_errno;
  static_cast<void>(signal);
  static_cast<void>(context);
}

// valgrind runs the program on a simulated processor whose own code reads the window too and
// cannot take its faults: there the window is off.
bool UnderValgrind() {
#if defined(RUNNING_ON_VALGRIND)
  if (RUNNING_ON_VALGRIND) return true;
#endif
  // Without its header, by the libraries it preloads into every program it runs.
  const char* preloaded = std::getenv("LD_PRELOAD");
  return preloaded != nullptr && std::strstr(preloaded, "/vgpreload_") != nullptr;
}

// True once the handler is SIGSEGV's: AddressSanitizer, for one, may keep the signal for itself.
bool HandlerInstalled() {
  static const bool installed = [] {
    if (UnderValgrind()) return false;
    struct sigaction action {};
    action.sa_sigaction = OnSegmentationFault;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    if (sigaction(SIGSEGV, &action, &g_previous_segv) != 0) return false;
    struct sigaction now {};
    sigaction(SIGSEGV, nullptr, &now);
    return (now.sa_flags & SA_SIGINFO) != 0 && now.sa_sigaction == OnSegmentationFault;
  }();
  return installed;
}

int ClaimSlot(ExpandedWindow* window, const char* begin, std::size_t size) {
  std::lock_guard lock(g_slot_mutex);
  for (std::size_t slot = 0; slot < kWindowSlots; ++slot) {
    WindowSlot& claimed = g_windows[slot];
    if (claimed.begin.load(std::memory_order_relaxed) != 0) continue;
    claimed.window.store(window, std::memory_order_relaxed);
    claimed.end.store(reinterpret_cast<std::uintptr_t>(begin) + size, std::memory_order_relaxed);
    claimed.begin.store(reinterpret_cast<std::uintptr_t>(begin), std::memory_order_release);
    return static_cast<int>(slot);
  }
  return -1;
}

void FreeSlot(int slot) {
  if (slot < 0) return;
  std::lock_guard lock(g_slot_mutex);
  WindowSlot& freed = g_windows[static_cast<std::size_t>(slot)];
  freed.begin.store(0, std::memory_order_release);
  freed.end.store(0, std::memory_order_release);
  freed.window.store(nullptr, std::memory_order_release);
}

std::size_t RoundUp(std::size_t size, std::size_t unit) {
  return (size + unit - 1) / unit * unit;
}

}  // namespace

ExpandedWindow::ExpandedWindow(std::string_view text, std::size_t lone, LoneLineEndIndex index,
                               const WindowLayout& layout)
    : text_(text),
      index_(std::move(index)),
      expanded_size_(text.size() + lone),
      chunk_bytes_(layout.chunk_bytes),
      live_limit_(std::clamp<std::size_t>(layout.live_chunks, 2, kMaxLiveChunks)) {}

std::unique_ptr<ExpandedWindow> ExpandedWindow::Open(std::string_view text, std::size_t lone,
                                                     LoneLineEndIndex index,
                                                     const WindowLayout& layout) {
  if (index.piece == 0 || index.before.empty() || !HandlerInstalled()) return nullptr;
  std::unique_ptr<ExpandedWindow> window(new ExpandedWindow(text, lone, std::move(index), layout));
  const auto page = static_cast<std::size_t>(getpagesize());
  window->chunk_bytes_ = RoundUp(std::max(window->chunk_bytes_, page), page);
  // Whole chunks, so that any chunk's pages can become any other's.
  const std::size_t reserved = RoundUp(window->expanded_size_ + kPastTheEnd, window->chunk_bytes_);
  void* base =
      mmap(nullptr, reserved, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (base == MAP_FAILED) return nullptr;
  window->base_ = static_cast<char*>(base);
  window->reserved_ = reserved;
  if (!window->LiveChunksCanBeWritable()) return nullptr;
  window->slot_ = ClaimSlot(window.get(), window->base_, reserved);
  if (window->slot_ < 0) return nullptr;
  return window;
}

ExpandedWindow::~ExpandedWindow() {
  FreeSlot(slot_);
  if (base_ != nullptr) munmap(base_, reserved_);
}

bool ExpandedWindow::LiveChunksCanBeWritable() {
  // A data limit (ulimit -d) counts writable private pages, so making a chunk writable can be
  // refused; inside the fault that would leave a read nothing to read. Once every live chunk has
  // been writable at once, a fill only trades an old chunk for a new one.
  const std::size_t live_bytes = std::min(reserved_, live_limit_ * chunk_bytes_);
  if (mprotect(base_, live_bytes, PROT_READ | PROT_WRITE) != 0) return false;
  mprotect(base_, live_bytes, PROT_NONE);
  return true;
}

std::size_t ExpandedWindow::LastPieceAtOrBefore(std::size_t offset) const {
  const std::vector<std::size_t>& before = index_.before;
  std::size_t low = 0;  // the first piece begins at 0 in both
  std::size_t high = before.size();
  while (high - low > 1) {
    const std::size_t middle = low + (high - low) / 2;
    if (middle * index_.piece + before[middle] <= offset) {
      low = middle;
    } else {
      high = middle;
    }
  }
  return low;
}

void ExpandedWindow::FindSourceOf(std::size_t offset, std::size_t& source,
                                  std::size_t& expanded) const {
  // The last piece that begins at or before `offset` in the window...
  const std::size_t piece = LastPieceAtOrBefore(offset);
  source = piece * index_.piece;
  expanded = source + index_.before[piece];
  // ...then forward through it in ever smaller strides, each counted at once.
  for (const std::size_t stride : {std::size_t{4096}, std::size_t{256}, std::size_t{16}}) {
    while (text_.size() - source >= stride) {
      const std::size_t made = stride + CountLoneLineEnds(text_, source, source + stride);
      if (expanded + made > offset) break;
      source += stride;
      expanded += made;
    }
  }
  while (source < text_.size()) {
    const std::size_t made = 1 + CountLoneLineEnds(text_, source, source + 1);
    if (expanded + made > offset) break;
    ++source;
    expanded += made;
  }
}

std::size_t ExpandedWindow::SourceOffsetAtOrBefore(std::size_t offset) const {
  return std::min(LastPieceAtOrBefore(offset) * index_.piece, text_.size());
}

void ExpandedWindow::Release(char* chunk) {
  madvise(chunk, chunk_bytes_, MADV_DONTNEED);
  mprotect(chunk, chunk_bytes_, PROT_NONE);
}

bool ExpandedWindow::MovePages(char* from, char* to) {
#if defined(MREMAP_DONTUNMAP)
  // `from` stays reserved, its pages gone, as after a release.
  if (mremap(from, chunk_bytes_, chunk_bytes_, MREMAP_MAYMOVE | MREMAP_FIXED | MREMAP_DONTUNMAP,
             to) == MAP_FAILED) {
    // A refused move (a data limit) may have unmapped `to` already: it is reserved again.
    mmap(to, chunk_bytes_, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_FIXED, -1,
         0);
    return false;
  }
  mprotect(from, chunk_bytes_, PROT_NONE);
  return true;
#else
  static_cast<void>(from);
  static_cast<void>(to);
  return false;
#endif
}

void ExpandedWindow::Write(std::size_t begin) {
  char* const at = base_ + begin;
  const std::size_t end = std::min(begin + chunk_bytes_, expanded_size_);
  if (begin < end) {
    std::size_t source = 0;
    std::size_t expanded = 0;
    FindSourceOf(begin, source, expanded);
    // Every source byte makes at least one byte, so this many are enough to fill the rest.
    const std::size_t source_end = std::min(text_.size(), source + (end - expanded));
    FixedOutput out{at, begin - expanded, end - begin, text_.data() + text_.size()};
    ExpandPieceInto(text_, source, source_end, out);
  }
  // Past the text the bytes are NUL; moved pages hold an older chunk's bytes.
  const std::size_t text_part = std::max(begin, end) - begin;
  if (text_part < chunk_bytes_) std::memset(at + text_part, 0, chunk_bytes_ - text_part);
}

bool ExpandedWindow::FillChunkAt(const char* address) {
  if (address < base_ || address >= base_ + reserved_) return false;
  // Another thread's fault while a chunk is made is none the window can mend: it would find the
  // chunk half made.
  if (filling_.exchange(true, std::memory_order_acquire)) return false;
  const std::size_t chunk = static_cast<std::size_t>(address - base_) / chunk_bytes_;
  for (std::size_t i = 0; i < live_count_; ++i) {
    if (live_[(oldest_ + i) % live_limit_] == chunk) {
      filling_.store(false, std::memory_order_release);
      return false;  // readable already: the fault is none of the window's
    }
  }
  char* const at = base_ + chunk * chunk_bytes_;
  bool writable = false;
  if (live_count_ < live_limit_ && live_count_ >= 2) {
    writable = mprotect(at, chunk_bytes_, PROT_READ | PROT_WRITE) == 0;
    // Memory taken since the window opened leaves a data limit no room for another chunk: the
    // ones there are take turns (oldest_ is still 0 while they grow in number).
    if (!writable) live_limit_ = live_count_;
  }
  if (live_count_ == live_limit_) {
    // The oldest chunk's pages become this one's rather than being handed back and faulted in
    // again: a fault for every page costs more than filling it.
    char* const oldest = base_ + live_[oldest_] * chunk_bytes_;
    if (MovePages(oldest, at)) {
      writable = true;
    } else {
      Release(oldest);
    }
    live_[oldest_] = chunk;
    oldest_ = (oldest_ + 1) % live_limit_;
  } else {
    live_[(oldest_ + live_count_) % live_limit_] = chunk;
    ++live_count_;
  }
  // A chunk stays writable while it lives, and moved pages keep that: one system call fewer for
  // each fill, whose page-table changes cost more than the signal. The text is a view of
  // constant bytes all the same.
  if (!writable) writable = mprotect(at, chunk_bytes_, PROT_READ | PROT_WRITE) == 0;
  if (writable) Write(chunk * chunk_bytes_);
  filling_.store(false, std::memory_order_release);
  return writable;
}

}  // namespace tintra::platform
