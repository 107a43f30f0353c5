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

// Writes every byte, retrying after interruptions and short writes.
std::optional<IoError> WriteAll(int fd, std::string_view bytes);

}  // namespace tintra::platform
