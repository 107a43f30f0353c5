#include "platform/replacing_file_writer.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "platform/fd_io.h"
#include "platform/removal_on_signal.h"

namespace tintra::platform {

namespace {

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

// The file a chain of links ends at, whether it exists or not, as a shell redirection writes it.
std::optional<IoError> FollowLinks(const std::string& path, std::string& target) {
  target = path;
  for (int hop = 0; hop < 40; ++hop) {
    struct stat status {};
    if (::lstat(target.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return std::nullopt;
    std::string link(static_cast<std::size_t>(status.st_size) + 256, '\0');
    ssize_t length = ::readlink(target.c_str(), link.data(), link.size());
    if (length < 0) return ErrorFromErrno(errno);
    link.resize(static_cast<std::size_t>(length));
    target = !link.empty() && link.front() == '/' ? link : FolderOf(target) + "/" + link;
  }
  return ErrorFromErrno(ELOOP);
}

// The file an existing name stands for, every link in the way resolved, so that the rename
// replaces that file and leaves the links.
std::string ResolvedPath(const std::string& path) {
  char resolved[PATH_MAX];
  return ::realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
}

// Hidden, short whatever the target's name, so that it fits every folder the target fits.
std::string TemporaryName() {
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  thread_local std::mt19937_64 random{std::random_device{}()};
  std::string name = ".tintra-";
  for (int i = 0; i < 8; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
  return name;
}

// Whether the unnamed file `fd` can be linked into a folder by its descriptor (linkat with
// AT_EMPTY_PATH: allowed to the process that opened it since Linux 6.10, to a privileged one
// before). The kernel checks that before it looks at the new name, so linking to "." answers
// EEXIST when it is allowed and ENOENT when not, and creates nothing either way.
bool LinkableByDescriptor(int fd, int folder_fd) {
  return ::linkat(fd, "", folder_fd, ".", AT_EMPTY_PATH) != 0 && errno == EEXIST;
}

// The other way: through the file's /proc/self/fd entry, which a system without /proc lacks.
bool LinkableThroughProc() {
  return ::access("/proc/self/fd", X_OK) == 0;
}

// Where a reservation has been measured to pay: ext4 (and ext2/3, which share its number) holds
// unwritten extents, and the writes then skip the block reservation of every page. On tmpfs it
// costs instead, since there reserving means allocating and zeroing every page before the write
// fills it (13 % slower for a 22 MB page), and on XFS and btrfs it gains nothing.
bool ReservationPays(int fd) {
  struct statfs file_system {};
  return ::fstatfs(fd, &file_system) == 0 && file_system.f_type == EXT4_SUPER_MAGIC;
}

// Outputs below this size gain nothing from a reservation worth its system call.
constexpr std::uint64_t kReserveFrom = std::uint64_t{256} << 10;

// The file-size limit of this process: a reservation never reaches past it, so that only a
// write, never a reservation, can meet it (and SIGXFSZ or EFBIG then say what they always say).
std::uint64_t FileSizeLimit() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
    return UINT64_MAX;
  }
  return limit.rlim_cur;
}

// File systems without O_TMPFILE answer with one of these.
bool LacksUnnamedFiles(int errnum) {
  return errnum == EOPNOTSUPP || errnum == EISDIR || errnum == EINVAL || errnum == ENOENT;
}

bool FolderRefuses(int errnum) {
  return errnum == EACCES || errnum == EPERM || errnum == EROFS;
}

IoError FolderRefusal(int errnum, bool target_exists) {
  IoError error = ErrorFromErrno(errnum);
  error.what += "; its folder takes no new file";
  if (target_exists) error.what += ", and the old file is left as it was";
  return error;
}

// Devices, pipes and terminals cannot be synced; that is no failure of the write.
bool IsHarmlessSyncError(int errnum) {
  return errnum == EINVAL || errnum == EROFS || errnum == ENOTSUP;
}

std::optional<IoError> Sync(int fd) {
  if (::fsync(fd) != 0 && !IsHarmlessSyncError(errno)) return ErrorFromErrno(errno);
  return std::nullopt;
}

// A rename is on the disk only once its folder is; best effort, as some folders cannot be opened.
void SyncFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

ReplacingFileWriter::~ReplacingFileWriter() {
  Abandon();
}

std::optional<IoError> ReplacingFileWriter::Open(const std::string& path, Durability durability,
                                                 TemporaryKind kind) {
  Abandon();
  failure_.reset();
  target_.clear();
  durability_ = durability;
  if (path.empty()) return failure_ = ErrorFromErrno(ENOENT);
  struct stat status {};
  target_exists_ = ::stat(path.c_str(), &status) == 0;
  if (target_exists_) {
    if (S_ISDIR(status.st_mode)) return failure_ = ErrorFromErrno(EISDIR);
    // A device or pipe keeps no content that a failure could spoil. Opened by the name given,
    // since /dev/stdout and /proc/self/fd links to pipes lead to no name of their own.
    if (!S_ISREG(status.st_mode)) return OpenDirectly(path);
    target_ = ResolvedPath(path);
  } else {
    if (errno != ENOENT) return failure_ = ErrorFromErrno(errno);
    // Perhaps a link to a file that is not there yet: that file is the one to create.
    if (auto error = FollowLinks(path, target_)) return failure_ = error;
  }
  if (NameOf(target_).empty()) return failure_ = ErrorFromErrno(ENOENT);
  folder_ = FolderOf(target_);
  folder_fd_ = ::open(folder_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (folder_fd_ < 0) return failure_ = ErrorFromErrno(errno);
  if (auto error = OpenTemporary(kind)) {
    Abandon();
    return failure_ = error;
  }
  if (target_exists_) {
    // Keeping the owner only works for a privileged process; for others it already matches.
    (void)!::fchown(fd_, status.st_uid, status.st_gid);
    if (::fchmod(fd_, status.st_mode & 07777) != 0) {
      int saved = errno;
      Abandon();
      return failure_ = ErrorFromErrno(saved);
    }
  }
  reserving_ = ReservationPays(fd_);
  return std::nullopt;
}

std::optional<IoError> ReplacingFileWriter::OpenDirectly(const std::string& path) {
  direct_ = true;
  fd_ = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY);
  if (fd_ < 0) return failure_ = ErrorFromErrno(errno);
  return std::nullopt;
}

std::optional<IoError> ReplacingFileWriter::OpenTemporary(TemporaryKind kind) {
  // As open() would create it: 0666 less the umask; an old file's bits are copied afterwards.
  constexpr mode_t kNewFileMode = 0666;
  if (kind == TemporaryKind::Unnamed) {
    fd_ = ::openat(folder_fd_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, kNewFileMode);
    if (fd_ >= 0) {
      linked_by_descriptor_ = LinkableByDescriptor(fd_, folder_fd_);
      if (linked_by_descriptor_ || LinkableThroughProc()) return std::nullopt;
      // A file that could never get a name: a named temporary instead.
      ::close(fd_);
      fd_ = -1;
    } else {
      if (FolderRefuses(errno)) return FolderRefusal(errno, target_exists_);
      if (!LacksUnnamedFiles(errno)) return ErrorFromErrno(errno);
    }
  }
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = TemporaryName();
    fd_ = ::openat(folder_fd_, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY,
                   kNewFileMode);
    if (fd_ >= 0) {
      temporary_ = name;
      signal_slot_ = RemoveOnSignal(folder_fd_, temporary_.c_str());
      return std::nullopt;
    }
    if (errno == EEXIST) continue;
    if (FolderRefuses(errno)) return FolderRefusal(errno, target_exists_);
    return ErrorFromErrno(errno);
  }
  return ErrorFromErrno(EEXIST);
}

void ReplacingFileWriter::ExpectSize(std::uint64_t bytes) {
  if (fd_ < 0 || failure_ || bytes < kReserveFrom) return;
  ReserveUpTo(bytes);
}

std::optional<IoError> ReplacingFileWriter::Append(std::string_view bytes) {
  if (failure_) return failure_;
  if (fd_ < 0) return failure_ = ErrorFromErrno(EBADF);
  const std::uint64_t end = written_ + bytes.size();
  // Past the reservation, the next one is as large as all that came before, so a page of any
  // size costs a handful of reservations.
  if (reserving_ && end > reserved_ && end >= kReserveFrom) ReserveUpTo(2 * end);
  failure_ = WriteAll(fd_, bytes);
  if (!failure_) written_ = end;
  return failure_;
}

// Holds the bytes up to `end` for the file without changing its length (FALLOC_FL_KEEP_SIZE),
// so the file is never longer than what was written. A file system that cannot, or has no room,
// declines; the writes then go on without, and they alone say whether the content fits.
void ReplacingFileWriter::ReserveUpTo(std::uint64_t end) {
  if (!reserving_) return;
  end = std::min(end, FileSizeLimit());
  if (end <= reserved_) {
    reserving_ = false;  // at the limit: nothing more to hold
    return;
  }
  if (::fallocate(fd_, FALLOC_FL_KEEP_SIZE, static_cast<off_t>(reserved_),
                  static_cast<off_t>(end - reserved_)) != 0) {
    reserving_ = false;
  }
  // A refusal part way may still have kept some blocks: released with the rest.
  reserved_ = end;
}

// Gives back what was reserved beyond the content: truncating to the file's own length frees
// the blocks past it. Best effort, as the content and the length are already right.
void ReplacingFileWriter::ReleaseUnused() {
  if (reserved_ > written_) (void)!::ftruncate(fd_, static_cast<off_t>(written_));
  reserved_ = written_;
}

std::optional<IoError> ReplacingFileWriter::Commit() {
  if (failure_) return failure_;
  if (fd_ < 0) return failure_ = ErrorFromErrno(EBADF);
  failure_ = Install();
  Abandon();
  return failure_;
}

// An unnamed file gets a short hidden name first: only a rename can take the place of an old
// file, and linkat cannot.
std::optional<IoError> ReplacingFileWriter::NameTemporary() {
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = TemporaryName();
    if (LinkUnnamed(name) == 0) {
      temporary_ = name;
      signal_slot_ = RemoveOnSignal(folder_fd_, temporary_.c_str());
      return std::nullopt;
    }
    if (errno != EEXIST) return ErrorFromErrno(errno);
  }
  return ErrorFromErrno(EEXIST);
}

int ReplacingFileWriter::LinkUnnamed(const std::string& name) {
  if (linked_by_descriptor_) return ::linkat(fd_, "", folder_fd_, name.c_str(), AT_EMPTY_PATH);
  const std::string self = "/proc/self/fd/" + std::to_string(fd_);
  return ::linkat(AT_FDCWD, self.c_str(), folder_fd_, name.c_str(), AT_SYMLINK_FOLLOW);
}

std::optional<IoError> ReplacingFileWriter::Install() {
  const bool synced = durability_ == Durability::AgainstPowerLoss;
  if (!direct_) ReleaseUnused();
  if (synced) {
    if (auto error = Sync(fd_)) return error;
  }
  if (!direct_ && temporary_.empty()) {
    if (auto error = NameTemporary()) return error;
  }
  // A failing close can be the first report of a failed write, so its result counts.
  int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0 && errno != EINTR) return ErrorFromErrno(errno);
  if (direct_) return std::nullopt;
  if (auto error = TakeTheName()) return error;
  temporary_.clear();
  if (synced) SyncFolder(folder_);
  return std::nullopt;
}

// One rename gives the new file the target's name. Over an old file that is not synced, the two
// files swap names instead and the old one, now under the temporary name, is removed: ext4
// answers a rename over an existing file by writing the new file's data out at once (its guard
// for programs that never sync), which costs tens of milliseconds for a large page, while an
// exchange is as atomic and is left alone.
std::optional<IoError> ReplacingFileWriter::TakeTheName() {
  const std::string name = NameOf(target_);
  if (target_exists_ && durability_ == Durability::AgainstKill) {
    if (::renameat2(folder_fd_, temporary_.c_str(), folder_fd_, name.c_str(), RENAME_EXCHANGE) ==
        0) {
      // What stood there may have become a folder meanwhile; a rename would refuse to replace
      // it, so the exchange is undone.
      struct stat old {};
      if (::fstatat(folder_fd_, temporary_.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0 &&
          S_ISDIR(old.st_mode)) {
        ::renameat2(folder_fd_, temporary_.c_str(), folder_fd_, name.c_str(), RENAME_EXCHANGE);
        return ErrorFromErrno(EISDIR);
      }
      ::unlinkat(folder_fd_, temporary_.c_str(), 0);
      return std::nullopt;
    }
    // A file system without exchanges, or the old file gone meanwhile: a plain rename.
  }
  if (::renameat(folder_fd_, temporary_.c_str(), folder_fd_, name.c_str()) != 0) {
    return ErrorFromErrno(errno);
  }
  return std::nullopt;
}

void ReplacingFileWriter::Abandon() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) ::unlinkat(folder_fd_, temporary_.c_str(), 0);
  temporary_.clear();
  ForgetRemovalOnSignal(signal_slot_);
  signal_slot_ = -1;
  if (folder_fd_ >= 0) ::close(folder_fd_);
  folder_fd_ = -1;
  direct_ = false;
  linked_by_descriptor_ = false;
  written_ = 0;
  reserved_ = 0;
  reserving_ = false;
}

}  // namespace tintra::platform
