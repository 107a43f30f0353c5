// The base-directory rule every per-user folder of both programs follows: the folder an
// XDG_*_HOME variable names, else one under the home folder.
#pragma once

#include <string>
#include <string_view>

namespace tintra::platform {

// `xdg_home` (the XDG_*_HOME variable's value) when it is an absolute path; else `under_home`
// inside `home` ("/home/u/.config"); empty when neither names one. A relative variable is
// ignored, as the base-directory convention says, and a HOME that is not an absolute path names
// no home folder: empty then, never a folder under the current one or the root. Null stands for
// an unset variable, the same as empty.
std::string UserBaseFolder(const char* xdg_home, const char* home, std::string_view under_home);

}  // namespace tintra::platform
