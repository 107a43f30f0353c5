#include "platform/fd_io.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

namespace tintra::platform {

IoError ErrorFromErrno(int errnum) {
  return IoError{errnum, std::strerror(errnum)};
}

namespace {

// Room for the next read: the expected size first, then doubling for input of unknown length,
// never more than `most` bytes in all.
void GrowForNextRead(std::string& out, std::size_t used, std::size_t expected_size,
                     std::size_t most) {
  std::size_t wanted = used == 0 && expected_size > 0 ? expected_size : used * 2;
  if (wanted < used + 4096) wanted = used + 4096;
  out.resize(std::min(wanted, most));
}

}  // namespace

std::optional<IoError> ReadToEnd(int fd, std::string& out, std::size_t expected_size) {
  return ReadToEndAtMost(fd, out, std::numeric_limits<std::size_t>::max() - 1, expected_size);
}

std::optional<IoError> ReadToEndAtMost(int fd, std::string& out, std::size_t limit,
                                       std::size_t expected_size) {
  const std::size_t start = out.size();
  std::size_t used = start;
  // Room for one byte past the limit tells a file of exactly `limit` bytes from a longer one.
  const std::size_t most =
      start + std::min(limit, std::numeric_limits<std::size_t>::max() - start - 1) + 1;
  // One spare byte past the expected size lets the read that reports the end fit without growing.
  if (expected_size > 0) out.resize(std::min(used + expected_size + 1, most));
  for (;;) {
    if (used == out.size()) {
      if (used == most) {
        out.resize(start);
        return ErrorFromErrno(EFBIG);
      }
      GrowForNextRead(out, used, expected_size, most);
    }
    ssize_t got = ::read(fd, out.data() + used, out.size() - used);
    if (got < 0) {
      if (errno == EINTR) continue;
      int saved = errno;
      out.resize(used);
      return ErrorFromErrno(saved);
    }
    if (got == 0) break;
    used += static_cast<std::size_t>(got);
  }
  out.resize(used);
  return std::nullopt;
}

std::optional<IoError> WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t put = ::write(fd, bytes.data(), bytes.size());
    if (put < 0) {
      if (errno == EINTR) continue;
      return ErrorFromErrno(errno);
    }
    if (put == 0) return ErrorFromErrno(EIO);  // a device that takes nothing would loop forever
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
  return std::nullopt;
}

}  // namespace tintra::platform
