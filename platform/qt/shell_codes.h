// Names for the classic shell result codes that the desktop shell hands back (see shell.h).
#pragma once

namespace tintra::platform {

inline constexpr int kShellFileNotFound = 2;
inline constexpr int kShellAccessDenied = 5;
inline constexpr int kShellBadExecutable = 11;
// The registered program was found but failed to do the job.
inline constexpr int kShellIncompleteAssociation = 27;
inline constexpr int kShellNoAssociation = 31;
// Not one of the classic codes, so that the user reads "Unknown Error (1) occurred.": xdg-open
// refused its arguments, or died from a signal.
inline constexpr int kShellUnknownFailure = 1;

}  // namespace tintra::platform
