#include "cli/standard_streams.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "cli/messages.h"
#include "cli/options.h"
#include "platform/fd_io.h"

namespace tintra::cli {

namespace {

// True when `fd` was closed; it is then open on `filler`.
bool FillIfClosed(int fd, const char* filler, int flags) {
  if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) return false;
  // open() takes the lowest free number, which is `fd` since the lower ones are open by now.
  int opened = ::open(filler, flags);
  if (opened < 0) opened = ::open("/dev/null", flags);
  if (opened >= 0 && opened != fd) {
    ::dup2(opened, fd);
    ::close(opened);
  }
  return true;
}

}  // namespace

StandardStreams GuardStandardStreams() {
  StandardStreams streams;
  streams.input_closed = FillIfClosed(STDIN_FILENO, "/dev/null", O_RDONLY);
  streams.output_closed = FillIfClosed(STDOUT_FILENO, "/dev/full", O_WRONLY);
  FillIfClosed(STDERR_FILENO, "/dev/null", O_WRONLY);
  return streams;
}

bool NamesClosedStandardOutput(const std::string& path, const StandardStreams& streams) {
  if (!streams.output_closed) return false;
  struct stat named {
  }, output{};
  if (::stat(path.c_str(), &named) != 0 || ::fstat(STDOUT_FILENO, &output) != 0) return false;
  return named.st_dev == output.st_dev && named.st_ino == output.st_ino;
}

void ReportStandardOutputError(const platform::IoError& error, MessageOutput& messages) {
  messages << message::CannotWriteStandardOutput(message::Reason(error)) << '\n';
}

std::optional<platform::IoError> CloseStandardOutput() {
  if (::close(STDOUT_FILENO) == 0 || errno == EINTR) return std::nullopt;
  return platform::ErrorFromErrno(errno);
}

}  // namespace tintra::cli
