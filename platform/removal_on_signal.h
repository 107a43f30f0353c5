// Named temporary files that a terminating signal removes before the process ends.
//
// SIGTERM, SIGINT and SIGHUP end a process without a word to its code; a temporary file that has
// a name would then stay behind. While registered, such a file is unlinked by the signal handler,
// which then lets the signal end the process as it would have (default action, re-raised). A
// signal the process ignores or handles itself is left alone. SIGKILL cannot be caught: only an
// unnamed file survives it without a trace.
#pragma once

namespace tintra::platform {

// Names longer than this are not registered; the temporary names are short on purpose.
inline constexpr int kMaxRemovableNameBytes = 31;

// Registers `name` in the folder `folder_fd` (which must stay open while registered). Returns the
// slot to pass to ForgetRemovalOnSignal, or -1 when the table is full or the name too long (the
// file is then simply not removed by a signal).
int RemoveOnSignal(int folder_fd, const char* name);

void ForgetRemovalOnSignal(int slot);

}  // namespace tintra::platform
