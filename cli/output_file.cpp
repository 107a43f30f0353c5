#include "cli/output_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/fd_io.h"

namespace tintra::cli {

std::optional<platform::IoError> WriteOutputFile(const std::string& path, std::string_view bytes) {
  // O_EXCL fails for every existing name, a dangling link too, so only a new file comes here.
  const int fd =
      path.empty() ? -1
                   : ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) return platform::WriteFileReplacing(path, bytes);
  std::optional<platform::IoError> error = platform::WriteAll(fd, bytes);
  // A failing close can be the first report of a failed write.
  if (::close(fd) != 0 && errno != EINTR && !error) error = platform::ErrorFromErrno(errno);
  if (error) ::unlink(path.c_str());
  return error;
}

}  // namespace tintra::cli
