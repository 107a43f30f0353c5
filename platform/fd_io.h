// Whole-buffer reads and writes on an open file descriptor, for files, pipes and terminals.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/file_io.h"

namespace tintra::platform {

// The IoError for `errnum`, with the system's description of it.
IoError ErrorFromErrno(int errnum);

// Appends everything up to the end of input to `out`. `expected_size` (0 when unknown) sizes the
// first allocation, so a regular file is read with one allocation of its size.
std::optional<IoError> ReadToEnd(int fd, std::string& out, std::size_t expected_size = 0);

// As ReadToEnd, but input of more than `limit` bytes is an EFBIG error ("File too large"), found
// after reading at most one byte past the limit, so that an endless pipe cannot fill the memory.
// `out` is then left as it was.
std::optional<IoError> ReadToEndAtMost(int fd, std::string& out, std::size_t limit,
                                       std::size_t expected_size = 0);

// Writes every byte, retrying after interruptions and short writes.
std::optional<IoError> WriteAll(int fd, std::string_view bytes);

}  // namespace tintra::platform
