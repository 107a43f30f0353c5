// Checks of permissions that must hold for an ordinary user. Root passes every permission
// check, and CI runs as root, so there the checked code runs in a child process that has become
// the user "nobody" (65534); an ordinary user runs it as itself.
#pragma once

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace tintra::testing {

inline constexpr uid_t kNobody = 65534;

inline bool RunningAsRoot() {
  return ::geteuid() == 0;
}

// Leaves root for good; for use in a child process only.
inline bool BecomeNobody() {
  if (!RunningAsRoot()) return true;
  return ::setgroups(0, nullptr) == 0 && ::setresgid(kNobody, kNobody, kNobody) == 0 &&
         ::setresuid(kNobody, kNobody, kNobody) == 0;
}

// Makes `path` belong to the user the checks run as, with the given permission bits.
inline bool GiveToChecker(const std::string& path, mode_t mode) {
  if (RunningAsRoot() && ::chown(path.c_str(), kNobody, kNobody) != 0) return false;
  return ::chmod(path.c_str(), mode) == 0;
}

// Makes `folder` one the checks can read and enter but not add to or remove from. The owner
// keeps the right to empty it afterwards (root, or the user after RestoreFolder).
inline bool CloseFolderToChecker(const std::string& folder) {
  return ::chmod(folder.c_str(), RunningAsRoot() ? 0755 : 0555) == 0;
}

inline void RestoreFolder(const std::string& folder) {
  ::chmod(folder.c_str(), 0700);
}

// Runs `check` in a child process as the unprivileged user; the child's exit status comes back
// (-1 when it could not run, 125 when it could not drop root).
inline int RunAsChecker(const std::function<int()>& check) {
  pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) ::_exit(BecomeNobody() ? check() : 125);
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace tintra::testing
