// An output that appears under its name only when it is complete.
//
// The bytes go into a file without a name (O_TMPFILE) in the target's folder; Commit gives it
// the target's name in one rename, so a reader, a crash or a kill finds either the old file or
// the whole new one. The unnamed file is given its name through its descriptor, or through
// /proc where the kernel does not allow that. Where the file system has no unnamed files, or
// neither way is open, a short hidden name in the same folder stands in; it is removed on
// failure, on abandoning and when SIGTERM, SIGINT or SIGHUP ends the process. A symbolic link
// is followed: the link stays and the file it names is written, created if missing. A device or
// pipe (/dev/null, /dev/stdout, /dev/full, a FIFO) has no content to keep and is written
// directly.
//
// On ext4, space for a large output is reserved ahead of the writes (fallocate without changing
// the length), from the caller's estimate and then in growing steps, so the file system
// allocates its blocks in a few calls rather than page by page; what is left over is released
// before the file takes its name. The bytes and the length are always exactly what was
// appended.
//
//   ReplacingFileWriter out;
//   if (auto error = out.Open(path, Durability::AgainstKill)) ...
//   out.ExpectSize(estimate);   // optional
//   out.Append(head); out.Append(body); ...
//   if (auto error = out.Commit()) ...   // without Commit, the old file stays as it was
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_io.h"

namespace tintra::platform {

enum class TemporaryKind {
  Unnamed,  // O_TMPFILE where the file system has it, else a short hidden name
  Named,    // always the short hidden name
};

class ReplacingFileWriter {
 public:
  ReplacingFileWriter() = default;
  ReplacingFileWriter(const ReplacingFileWriter&) = delete;
  ReplacingFileWriter& operator=(const ReplacingFileWriter&) = delete;
  // Without a Commit the new bytes are dropped and the old file stays.
  ~ReplacingFileWriter();

  // A folder that takes no new file (read-only, no permission) is an error even when the old
  // file itself is writable: rewriting it in place could leave half of it.
  std::optional<IoError> Open(const std::string& path, Durability durability,
                              TemporaryKind kind = TemporaryKind::Unnamed);
  // The whole output's expected size, a hint only: too small or too large, it changes neither
  // the bytes nor the length of the file. Small sizes, devices and file systems other than ext4
  // reserve nothing.
  void ExpectSize(std::uint64_t bytes);
  // Once an Append fails, every later call reports that failure.
  std::optional<IoError> Append(std::string_view bytes);
  std::optional<IoError> Commit();

 private:
  std::optional<IoError> OpenDirectly(const std::string& path);
  std::optional<IoError> OpenTemporary(TemporaryKind kind);
  std::optional<IoError> NameTemporary();
  int LinkUnnamed(const std::string& name);
  void ReserveUpTo(std::uint64_t end);
  void ReleaseUnused();
  std::optional<IoError> Install();
  std::optional<IoError> TakeTheName();
  void Abandon();

  Durability durability_ = Durability::AgainstKill;
  std::string target_;   // the file to replace, links resolved
  std::string folder_;   // its folder
  int folder_fd_ = -1;   // the folder, so a change of the current folder moves nothing
  int fd_ = -1;          // the file being written
  bool direct_ = false;  // a device or pipe, written as it is
  bool target_exists_ = false;
  bool linked_by_descriptor_ = false;  // an unnamed file is named through its descriptor
  std::uint64_t written_ = 0;          // bytes appended so far
  std::uint64_t reserved_ = 0;         // bytes from the start held for the file
  bool reserving_ = false;             // on ext4, until the file system declines
  std::string temporary_;  // the temporary's name in the folder; empty while it has none
  int signal_slot_ = -1;   // where the temporary's name waits for a terminating signal
  std::optional<IoError> failure_;
};

}  // namespace tintra::platform
