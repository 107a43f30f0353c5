#include "platform/executable_dir.h"

#include <unistd.h>

#include <cerrno>

namespace tintra::platform {

namespace {

// readlink() does not say how long the link is, so the buffer grows until the text fits.
std::string ReadLink(const char* path) {
  std::string buffer(256, '\0');
  for (;;) {
    ssize_t length = ::readlink(path, buffer.data(), buffer.size());
    if (length < 0) return {};
    if (static_cast<std::size_t>(length) < buffer.size()) {
      buffer.resize(static_cast<std::size_t>(length));
      return buffer;
    }
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace

std::string ExecutableDirectory() {
  // The kernel's link already names the real file, with every symbolic link resolved.
  std::string executable = ReadLink("/proc/self/exe");
  std::size_t slash = executable.rfind('/');
  if (executable.empty() || executable.front() != '/' || slash == std::string::npos) return {};
  if (slash == 0) return "/";
  return executable.substr(0, slash);
}

std::string CurrentDirectory() {
  std::string buffer(256, '\0');
  for (;;) {
    if (::getcwd(buffer.data(), buffer.size()) != nullptr) {
      buffer.resize(buffer.find('\0'));
      return buffer;
    }
    if (errno != ERANGE) return {};
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace tintra::platform
