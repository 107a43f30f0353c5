// Names for the classic shell result codes that the desktop shell hands back (see shell.h).
#pragma once

namespace tintra::platform {

inline constexpr int kShellFileNotFound = 2;
inline constexpr int kShellAccessDenied = 5;
inline constexpr int kShellBadExecutable = 11;
// The registered program was found but could not be started.
inline constexpr int kShellIncompleteAssociation = 27;
inline constexpr int kShellNoAssociation = 31;
}  // namespace tintra::platform
