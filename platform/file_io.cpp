#include "platform/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <limits>

#include "platform/fd_io.h"

namespace tintra::platform {

namespace {

// Closes the descriptor when the scope ends unless it was closed (and checked) already.
class FdCloser {
 public:
  explicit FdCloser(int fd) : fd_(fd) {}
  FdCloser(const FdCloser&) = delete;
  FdCloser& operator=(const FdCloser&) = delete;
  ~FdCloser() {
    if (fd_ >= 0) ::close(fd_);
  }
  // A failing close can be the first report of a failed write, so its result counts.
  std::optional<IoError> Close() {
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR) return ErrorFromErrno(errno);
    return std::nullopt;
  }

 private:
  int fd_;
};

std::string FolderOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Devices, pipes and terminals cannot be synced; that is no failure of the write.
bool IsHarmlessSyncError(int errnum) {
  return errnum == EINVAL || errnum == EROFS || errnum == ENOTSUP;
}

std::optional<IoError> WriteSyncClose(int fd, std::string_view bytes) {
  FdCloser closer(fd);
  if (auto error = WriteAll(fd, bytes)) return error;
  if (::fsync(fd) != 0 && !IsHarmlessSyncError(errno)) return ErrorFromErrno(errno);
  return closer.Close();
}

std::optional<IoError> WriteDirectly(const std::string& path, std::string_view bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return ErrorFromErrno(errno);
  return WriteSyncClose(fd, bytes);
}

// The permission bits a new file gets from open(): 0666 less the process's umask.
mode_t DefaultNewFileMode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// The temporary file is written whole and synced before it takes the target's name, so the
// target holds either its old or its new content, never a part.
std::optional<IoError> WriteThroughTemporary(const std::string& target, std::string_view bytes,
                                             const struct stat* old_status) {
  std::string temporary = FolderOf(target) + "/." + NameOf(target) + ".XXXXXX";
  int fd = ::mkstemp(temporary.data());
  if (fd < 0) return ErrorFromErrno(errno);
  std::optional<IoError> error;
  mode_t mode = old_status ? old_status->st_mode & 07777 : DefaultNewFileMode();
  // Keeping the owner only works for a privileged process; for others it already matches.
  if (old_status) (void)!::fchown(fd, old_status->st_uid, old_status->st_gid);
  if (::fchmod(fd, mode) != 0) {
    error = ErrorFromErrno(errno);
    ::close(fd);
  } else {
    error = WriteSyncClose(fd, bytes);
  }
  if (!error && ::rename(temporary.c_str(), target.c_str()) != 0) error = ErrorFromErrno(errno);
  if (error) ::unlink(temporary.c_str());
  return error;
}

// A link to a regular file is followed, so the file it names gets the content and the link stays.
std::string ResolvedTarget(const std::string& path) {
  struct stat link_status {};
  if (::lstat(path.c_str(), &link_status) != 0 || !S_ISLNK(link_status.st_mode)) return path;
  char resolved[PATH_MAX];
  if (::realpath(path.c_str(), resolved) == nullptr) return path;
  return resolved;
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
  // Files under /proc report a size of 0 and still have content: those are read to their end.
  std::size_t size = S_ISREG(status.st_mode) ? static_cast<std::size_t>(status.st_size) : 0;
  if (size > limit) return ErrorFromErrno(EFBIG);
  if (auto error = ReadToEndAtMost(fd, out, limit, size)) {
    out.clear();
    return error;
  }
  return std::nullopt;
}

std::optional<IoError> WriteFileReplacing(const std::string& path, std::string_view bytes) {
  if (path.empty()) return ErrorFromErrno(ENOENT);
  std::string target = ResolvedTarget(path);
  struct stat status {};
  if (::stat(target.c_str(), &status) != 0) {
    if (errno != ENOENT) return ErrorFromErrno(errno);
    return WriteThroughTemporary(target, bytes, nullptr);
  }
  if (S_ISDIR(status.st_mode)) return ErrorFromErrno(EISDIR);
  if (!S_ISREG(status.st_mode)) return WriteDirectly(target, bytes);
  auto error = WriteThroughTemporary(target, bytes, &status);
  // A writable file in a folder that takes no new files can still be rewritten in place.
  if (error && error->errnum == EACCES && ::access(target.c_str(), W_OK) == 0) {
    return WriteDirectly(target, bytes);
  }
  return error;
}

}  // namespace tintra::platform
