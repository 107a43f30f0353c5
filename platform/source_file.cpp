#include "platform/source_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <mutex>

#include "platform/fd_io.h"

namespace tintra::platform {
namespace {

// The mappings in use, for the SIGBUS handler: it may only read atomics and make system calls.
struct GuardedMapping {
  std::atomic<std::uintptr_t> begin{0};
  std::atomic<std::uintptr_t> end{0};
  std::atomic<bool> shrank{false};
};
constexpr std::size_t kGuardSlots = 256;  // one per running conversion; -j is far below
std::array<GuardedMapping, kGuardSlots> g_guarded;
std::mutex g_guard_mutex;  // taken only to claim and free slots, never in the handler
struct sigaction g_previous_bus {};

// A read past the new end of a shrunk file: zero pages take the place of the rest of the
// mapping, the faulting read is retried on them, and the mapping is marked. A fault anywhere
// else is not ours: the previous handling is restored and the fault happens again.
void OnBusError(int signal, siginfo_t* info, void* context) {
  const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
  for (GuardedMapping& guarded : g_guarded) {
    const std::uintptr_t begin = guarded.begin.load(std::memory_order_acquire);
    const std::uintptr_t end = guarded.end.load(std::memory_order_acquire);
    if (begin == 0 || address < begin || address >= end) continue;
    const std::uintptr_t page = address & ~(static_cast<std::uintptr_t>(getpagesize()) - 1);
    void* zeros = mmap(reinterpret_cast<void*>(page), end - page, PROT_READ,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
    if (zeros != MAP_FAILED) {
      guarded.shrank.store(true, std::memory_order_release);
      return;
    }
    break;
  }
  sigaction(SIGBUS, &g_previous_bus, nullptr);
  static_cast<void>(signal);
  static_cast<void>(context);
}

void InstallBusHandlerOnce() {
  static std::once_flag installed;
  std::call_once(installed, [] {
    struct sigaction action {};
    action.sa_sigaction = OnBusError;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    sigaction(SIGBUS, &action, &g_previous_bus);
  });
}

int Guard(char* begin, std::size_t size) {
  InstallBusHandlerOnce();
  std::lock_guard lock(g_guard_mutex);
  for (std::size_t slot = 0; slot < kGuardSlots; ++slot) {
    GuardedMapping& guarded = g_guarded[slot];
    if (guarded.begin.load(std::memory_order_relaxed) != 0) continue;
    guarded.shrank.store(false, std::memory_order_relaxed);
    guarded.end.store(reinterpret_cast<std::uintptr_t>(begin) + size, std::memory_order_relaxed);
    guarded.begin.store(reinterpret_cast<std::uintptr_t>(begin), std::memory_order_release);
    return static_cast<int>(slot);
  }
  return -1;  // no slot: the caller must not read the mapping
}

void Unguard(int slot) {
  if (slot < 0) return;
  std::lock_guard lock(g_guard_mutex);
  g_guarded[static_cast<std::size_t>(slot)].begin.store(0, std::memory_order_release);
  g_guarded[static_cast<std::size_t>(slot)].end.store(0, std::memory_order_release);
}

// Regular files up to this size are read rather than mapped.
constexpr std::size_t kReadRatherThanMapped = std::size_t{64} << 10;

// The pages a released region keeps before the scan: enough for every look back it makes.
constexpr std::size_t kReleaseMargin = std::size_t{1} << 20;
// Smaller sources stay whole: reading a page again costs more than keeping it.
constexpr std::size_t kReleasedFrom = std::size_t{32} << 20;

std::int64_t ModifiedNanoseconds(const struct stat& status) {
  return std::int64_t{status.st_mtim.tv_sec} * 1'000'000'000 + status.st_mtim.tv_nsec;
}

}  // namespace

SourceFile::~SourceFile() {
  Unmap();
  if (fd_ >= 0) ::close(fd_);
}

void SourceFile::Unmap() {
  if (mapping_ == nullptr) return;
  prepared_.window.reset();  // it reads the mapping
  Unguard(guard_slot_);
  munmap(mapped_pages_, mapped_length_);
  mapping_ = nullptr;
  mapped_pages_ = nullptr;
  guard_slot_ = -1;
}

std::optional<IoError> SourceFile::Open(const std::string& path, std::size_t stream_limit) {
  // A FIFO named as the source is what the user wants read: the open waits for its writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return ErrorFromErrno(errno);
  struct stat status {};
  if (fstat(fd, &status) != 0) {
    const int error = errno;
    ::close(fd);
    return ErrorFromErrno(error);
  }
  if (S_ISDIR(status.st_mode)) {
    ::close(fd);
    return ErrorFromErrno(EISDIR);
  }
  // A pipe or a device is read; so is a file that says it is empty, since files such as those
  // under /proc have content (or fail to read) all the same.
  if (!S_ISREG(status.st_mode) || status.st_size == 0) {
    auto error = ReadStream(fd, stream_limit);
    ::close(fd);
    return error;
  }
  return OpenRegular(fd, status, 0, stream_limit);
}

std::optional<IoError> SourceFile::OpenInput(int fd, std::size_t stream_limit) {
  struct stat status {};
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return ReadStream(fd, stream_limit);
  // What a script read before it handed the file on is not part of the source.
  const off_t offset = ::lseek(fd, 0, SEEK_CUR);
  if (offset < 0 || offset >= status.st_size) return ReadStream(fd, stream_limit);
  // A descriptor of its own, kept to tell whether the file changed; it shares the offset.
  const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
  if (own < 0) return ReadStream(fd, stream_limit);
  auto error = OpenRegular(own, status, offset, stream_limit);
  // A mapping reads nothing: the offset moves past what was taken, as reading it would have.
  if (!error && Mapped()) ::lseek(fd, status.st_size, SEEK_SET);
  return error;
}

std::optional<IoError> SourceFile::OpenRegular(int fd, const struct stat& status,
                                               std::int64_t offset, std::size_t stream_limit) {
  fd_ = fd;
  opened_size_ = status.st_size;
  opened_modified_ns_ = ModifiedNanoseconds(status);
  const auto size = static_cast<std::size_t>(status.st_size - offset);
  // A short file is read: one read costs less than mapping it, guarding the mapping against
  // SIGBUS and handing it back, which a pasted snippet would pay at every start.
  if (size <= kReadRatherThanMapped) {
    return ReadToEndAtMost(fd, owned_, std::max(stream_limit, size), size);
  }
  const auto page = static_cast<std::int64_t>(getpagesize());
  const std::int64_t first_page = offset / page * page;
  const auto skipped = static_cast<std::size_t>(offset - first_page);
  const std::size_t length = size + skipped;
  void* mapping = mmap(nullptr, length, PROT_READ, MAP_PRIVATE, fd, first_page);
  // Files under /sys report a size of 4096 and cannot be mapped (ENODEV), yet read like any
  // other: what cannot be mapped is read as a stream from the offset.
  if (mapping == MAP_FAILED) return ReadStream(fd, stream_limit);
  const int guard_slot = Guard(static_cast<char*>(mapping), length);
  if (guard_slot < 0) {
    // Every guard is held (a batch of hundreds of jobs): unguarded, a truncation by another
    // program would end the whole batch with SIGBUS. The file is read instead; a change meanwhile
    // still shows in its size or time.
    munmap(mapping, length);
    return ReadToEndAtMost(fd, owned_, std::max(stream_limit, size), size);
  }
  mapped_pages_ = static_cast<char*>(mapping);
  mapped_length_ = length;
  size_ = size;
  mapping_ = mapped_pages_ + skipped;
  guard_slot_ = guard_slot;
  // The scan reads it front to back.
  madvise(mapped_pages_, mapped_length_, MADV_SEQUENTIAL);
  return std::nullopt;
}

bool SourceFile::ChangedSinceOpened() const {
  struct stat status {};
  if (fd_ < 0) return false;
  if (fstat(fd_, &status) != 0) return true;
  return status.st_size != opened_size_ || ModifiedNanoseconds(status) != opened_modified_ns_;
}

std::optional<IoError> SourceFile::ReadStream(int fd, std::size_t stream_limit) {
  return ReadToEndAtMost(fd, owned_, stream_limit);
}

SourceText SourceFile::Prepare(EncodingChoice choice, const WindowLayout& layout) {
  if (mapping_ == nullptr) {
    const SourceText text = PrepareSourceText(owned_, choice);
    text_ = text.text;
    return text;
  }
  // The passes that judge the text release what they have read, as the scan does later.
  const SourceText text = PrepareMappedText(
      std::string_view(mapping_, size_), prepared_,
      [this](std::size_t offset) { ReleaseMappingBefore(offset); }, choice, layout);
  text_ = text.text;
  text_is_mapping_ = text_.data() >= mapping_ && text_.data() <= mapping_ + size_;
  if (!text_is_mapping_ && !prepared_.window) {
    // The engine reads the prepared copy; the mapping is no longer needed, unless the file
    // shrank while it was copied.
    if (!Shrank()) Unmap();
  }
  return text;
}

void SourceFile::ReleaseBefore(std::size_t offset) {
  if (mapping_ == nullptr) return;
  if (prepared_.window) {
    // The window's chunks go by themselves; the source behind the one being read can go too.
    const ExpandedWindow& window = *prepared_.window;
    const auto in_window = static_cast<std::size_t>(text_.data() - window.Text().data()) + offset;
    ReleaseMappingBefore(window.SourceOffsetAtOrBefore(in_window));
    return;
  }
  if (!text_is_mapping_) return;
  ReleaseMappingBefore(static_cast<std::size_t>(text_.data() - mapping_) + offset);
}

void SourceFile::ReleaseMappingBefore(std::size_t offset) {
  if (size_ < kReleasedFrom || offset <= kReleaseMargin) return;
  const auto page = static_cast<std::size_t>(getpagesize());
  const auto in_pages = static_cast<std::size_t>(mapping_ - mapped_pages_) + offset;
  const std::size_t end = (in_pages - kReleaseMargin) / page * page;
  if (end > 0) madvise(mapped_pages_, end, MADV_DONTNEED);
}

bool SourceFile::Shrank() const {
  return guard_slot_ >= 0 &&
         g_guarded[static_cast<std::size_t>(guard_slot_)].shrank.load(std::memory_order_acquire);
}

}  // namespace tintra::platform
