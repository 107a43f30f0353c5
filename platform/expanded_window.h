// A mapped source's text with every lone LF and lone CR as CR LF, as one contiguous view whose
// pages are made only when they are read: the engine needs CR LF line ends and one view, and a
// copy of a source of 100 MB would cost 100 MB.
//
// The view is address space reserved for the whole expanded text and kept unreadable. A read of
// it faults; the SIGSEGV handler fills the chunk read (its bytes made from the source's), lets
// the read go on, and releases the chunk filled longest ago once more than a few are (its pages
// moved to the new chunk where the system can), so that a chunk read again is made again. A
// source truncated meanwhile raises SIGBUS inside a fill, which the source mapping's own guard
// answers (see SourceFile): the chunk is made of NUL bytes there. One thread at a time reads a window (a conversion's); a fault
// of a second one while the first one's chunk is made is not mended. The view is for the
// process's own reads: a system call given it would fail with EFAULT rather than fault.
//
// Debugging: gdb stops at every such fault; `handle SIGSEGV nostop noprint` lets them through to
// the handler. Under valgrind, and wherever a sanitizer keeps SIGSEGV for itself, Open makes no
// window and the caller copies; AddressSanitizer (as the tests build it) lets the handler in.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace tintra::platform {

// How windows are laid out; the defaults suit sources of many megabytes, tests use small ones.
struct WindowLayout {
  // Sources of fewer bytes are copied: such a copy costs little beside the live chunks and the
  // source's pages (a mapping under 32 MiB stays whole), and a copied text takes no signal,
  // which a debugger would stop at.
  std::size_t from_size = std::size_t{8} << 20;
  // What a fault fills, a multiple of the page size: the signal and the system calls of a fill
  // cost a few microseconds, small beside filling 1 MiB.
  std::size_t chunk_bytes = std::size_t{1} << 20;
  // At least 2: a read that spans two chunks needs both.
  std::size_t live_chunks = 4;
  // The source piece for which the lone line ends before it are counted, a multiple of 64: a
  // fill walks at most this far in the source to find where its chunk begins.
  std::size_t index_piece = std::size_t{64} << 10;
};

// The lone line ends before each piece of a source: before[k] counts those in the source's bytes
// [0, k * piece), a CR at k * piece - 1 with them when no LF follows it.
struct LoneLineEndIndex {
  std::size_t piece = 0;
  std::vector<std::size_t> before;
};

class ExpandedWindow {
 public:
  // A window over `text` (which stays mapped and unchanged while the window lives), which holds
  // `lone` lone line ends, counted before each piece in `index`; nothing when the address space
  // cannot be reserved, every window slot is taken or the fault handler cannot be installed.
  static std::unique_ptr<ExpandedWindow> Open(std::string_view text, std::size_t lone,
                                              LoneLineEndIndex index, const WindowLayout& layout);
  ExpandedWindow(const ExpandedWindow&) = delete;
  ExpandedWindow& operator=(const ExpandedWindow&) = delete;
  ~ExpandedWindow();

  // The expanded text; the bytes just past it read as NUL, as a string's would.
  std::string_view Text() const { return {base_, expanded_size_}; }
  // An offset of the source whose bytes before it make only text before `offset` of the window.
  std::size_t SourceOffsetAtOrBefore(std::size_t offset) const;

  // For the fault handler: makes the chunk holding `address` readable; false when it cannot
  // (then the fault is not one the window mends).
  bool FillChunkAt(const char* address);

 private:
  ExpandedWindow(std::string_view text, std::size_t lone, LoneLineEndIndex index,
                 const WindowLayout& layout);
  // False when the live chunks could not all be writable at once (a data limit is too low).
  bool LiveChunksCanBeWritable();
  // The last piece of the index that begins at or before `offset` of the window.
  std::size_t LastPieceAtOrBefore(std::size_t offset) const;
  // The source offset and window offset of the source byte whose expansion holds `offset`.
  void FindSourceOf(std::size_t offset, std::size_t& source, std::size_t& expanded) const;
  // Writes the chunk that begins at `begin` of the window, which is writable.
  void Write(std::size_t begin);
  // Hands a chunk's pages back and makes it unreadable again.
  void Release(char* chunk);
  // Moves a chunk's pages to another, leaving it as Release does; false where the system
  // cannot.
  bool MovePages(char* from, char* to);

  static constexpr std::size_t kMaxLiveChunks = 16;

  std::string_view text_;
  LoneLineEndIndex index_;
  std::size_t expanded_size_;
  std::size_t chunk_bytes_;
  std::size_t live_limit_;
  char* base_ = nullptr;
  std::size_t reserved_ = 0;
  int slot_ = -1;
  // The chunks filled, oldest first from `oldest_`; touched only by the handler.
  std::size_t live_[kMaxLiveChunks] = {};
  std::size_t live_count_ = 0;
  std::size_t oldest_ = 0;
  std::atomic<bool> filling_{false};
};

}  // namespace tintra::platform
