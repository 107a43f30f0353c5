// Whole-file reads and writes that report every failure.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tintra::platform {

// How far a replaced file is guarded (see ReplacingFileWriter).
enum class Durability {
  // Whole against crashes and kills of this process: enough for a file made from another one.
  AgainstKill,
  // Also synced to the disk before and after it takes its name, for what only the user has.
  AgainstPowerLoss,
};

struct IoError {
  int errnum = 0;    // the errno value behind the failure
  std::string what;  // a short English description, e.g. "No such file or directory"
};

// Why a file read whole was refused when another program rewrote it in place while it was read:
// its size or modification time at the end differ from those at the start. In Chinese, like the
// messages it completes ("读取 a.c 文件时出错！ (文件在读取时被修改)").
inline constexpr std::string_view kChangedWhileRead = "文件在读取时被修改";

// Reads the whole file into `out` with one allocation of its size. A folder, a file that
// vanishes, a read that fails part way or a regular file rewritten while it is read (EIO,
// kChangedWhileRead) is an error; `out` is then left empty.
std::optional<IoError> ReadWholeFile(const std::string& path, std::string& out);

// As ReadWholeFile, but a file of more than `limit` bytes is an EFBIG error ("File too large"):
// a regular file is refused from its size without being read, other files once the limit is
// passed.
std::optional<IoError> ReadWholeFileAtMost(const std::string& path, std::string& out,
                                           std::size_t limit);

// For files that are never meant to be a pipe or a device (settings, word lists): opens without
// waiting for a FIFO's writer, refuses at once what is not a regular file ("Not a regular file",
// or EISDIR for a folder), and refuses a file of more than `limit` bytes as EFBIG with the limit
// named ("File too large; at most 4 MiB are read"), from its size when it has one.
std::optional<IoError> ReadRegularFileAtMost(const std::string& path, std::string& out,
                                             std::size_t limit);

// Replaces the file's content with `bytes` in one go through ReplacingFileWriter: the file
// appears under its name only when complete, and a failure leaves the old content exactly as it
// was. Short writes and a failing close or sync are errors.
std::optional<IoError> WriteFileReplacing(const std::string& path, std::string_view bytes,
                                          Durability durability = Durability::AgainstKill);

}  // namespace tintra::platform
