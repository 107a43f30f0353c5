#include "platform/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>

#include "platform/fd_io.h"
#include "platform/replacing_file_writer.h"

namespace tintra::platform {

namespace {

// Closes the descriptor when the scope ends.
class FdCloser {
 public:
  explicit FdCloser(int fd) : fd_(fd) {}
  FdCloser(const FdCloser&) = delete;
  FdCloser& operator=(const FdCloser&) = delete;
  ~FdCloser() {
    if (fd_ >= 0) ::close(fd_);
  }

 private:
  int fd_;
};

// A rewrite in place shows in the size or the modification time.
bool ChangedSince(int fd, const struct stat& before) {
  struct stat now {};
  if (::fstat(fd, &now) != 0) return true;
  return now.st_size != before.st_size || now.st_mtim.tv_sec != before.st_mtim.tv_sec ||
         now.st_mtim.tv_nsec != before.st_mtim.tv_nsec;
}

std::optional<IoError> ReadOpenFileAtMost(int fd, const struct stat& status, std::string& out,
                                          std::size_t limit) {
  // Files under /proc report a size of 0 and still have content: those are read to their end.
  std::size_t size = S_ISREG(status.st_mode) ? static_cast<std::size_t>(status.st_size) : 0;
  if (size > limit) return ErrorFromErrno(EFBIG);
  if (auto error = ReadToEndAtMost(fd, out, limit, size)) {
    out.clear();
    return error;
  }
  if (S_ISREG(status.st_mode) && ChangedSince(fd, status)) {
    out.clear();
    return IoError{EIO, std::string(kChangedWhileRead)};
  }
  return std::nullopt;
}

std::string SizeText(std::size_t bytes) {
  if (bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  return std::to_string(bytes) + " bytes";
}

}  // namespace

std::optional<IoError> ReadWholeFile(const std::string& path, std::string& out) {
  return ReadWholeFileAtMost(path, out, std::numeric_limits<std::size_t>::max() - 1);
}

std::optional<IoError> ReadWholeFileAtMost(const std::string& path, std::string& out,
                                           std::size_t limit) {
  out.clear();
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return ErrorFromErrno(errno);
  FdCloser closer(fd);
  struct stat status {};
  if (::fstat(fd, &status) != 0) return ErrorFromErrno(errno);
  if (S_ISDIR(status.st_mode)) return ErrorFromErrno(EISDIR);
  return ReadOpenFileAtMost(fd, status, out, limit);
}

std::optional<IoError> ReadRegularFileAtMost(const std::string& path, std::string& out,
                                             std::size_t limit) {
  out.clear();
  // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return ErrorFromErrno(errno);
  FdCloser closer(fd);
  struct stat status {};
  if (::fstat(fd, &status) != 0) return ErrorFromErrno(errno);
  if (S_ISDIR(status.st_mode)) return ErrorFromErrno(EISDIR);
  if (!S_ISREG(status.st_mode)) return IoError{EINVAL, "Not a regular file"};
  auto error = ReadOpenFileAtMost(fd, status, out, limit);
  if (error && error->errnum == EFBIG) error->what += "; at most " + SizeText(limit) + " are read";
  return error;
}

std::optional<IoError> WriteFileReplacing(const std::string& path, std::string_view bytes,
                                          Durability durability) {
  ReplacingFileWriter writer;
  if (auto error = writer.Open(path, durability)) return error;
  if (auto error = writer.Append(bytes)) return error;
  return writer.Commit();
}

}  // namespace tintra::platform
