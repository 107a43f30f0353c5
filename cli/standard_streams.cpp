#include "cli/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace tintra::cli {

namespace {

// True when `fd` was closed; it is then open on /dev/null.
bool FillIfClosed(int fd) {
  if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) return false;
  // open() takes the lowest free number, which is `fd` since the lower ones are open by now.
  int opened = ::open("/dev/null", O_RDWR);
  if (opened >= 0 && opened != fd) {
    ::dup2(opened, fd);
    ::close(opened);
  }
  return true;
}

}  // namespace

StandardStreams GuardStandardStreams() {
  StandardStreams streams;
  streams.input_closed = FillIfClosed(STDIN_FILENO);
  streams.output_closed = FillIfClosed(STDOUT_FILENO);
  FillIfClosed(STDERR_FILENO);
  return streams;
}

}  // namespace tintra::cli
