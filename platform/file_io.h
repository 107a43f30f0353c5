// Whole-file reads and writes that report every failure.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tintra::platform {

struct IoError {
  int errnum = 0;    // the errno value behind the failure
  std::string what;  // a short English description, e.g. "No such file or directory"
};

// Reads the whole file into `out` with one allocation of its size. A folder, a file that
// vanishes or a read that fails part way is an error; `out` is then left empty.
std::optional<IoError> ReadWholeFile(const std::string& path, std::string& out);

// As ReadWholeFile, but a file of more than `limit` bytes is an EFBIG error ("File too large"):
// a regular file is refused from its size without being read, other files once the limit is
// passed.
std::optional<IoError> ReadWholeFileAtMost(const std::string& path, std::string& out,
                                           std::size_t limit);

// Replaces the file's content with `bytes`. A regular file (or a new one) is written to a
// temporary file beside it that is renamed into place, so a failure leaves the old content; a
// target that is not a regular file (a device such as /dev/full or /dev/stdout) is written
// directly. Short writes and a failing close or flush are errors.
std::optional<IoError> WriteFileReplacing(const std::string& path, std::string_view bytes);

}  // namespace tintra::platform
