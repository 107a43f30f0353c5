// The user's own syntax files: a file there takes the place of the packaged one of the same
// name, and a new language's file there is taken too.
#pragma once

#include <string>

namespace tintra::platform {

// $XDG_DATA_HOME/tintra/stx, with ~/.local/share when XDG_DATA_HOME is unset, empty or not an
// absolute path (as the base-directory convention says); empty when neither is known.
std::string UserSyntaxFolder();

}  // namespace tintra::platform
