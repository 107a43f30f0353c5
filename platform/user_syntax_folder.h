// The user's own syntax files: a file there takes the place of the packaged one of the same
// name, and a new language's file there is taken too.
#pragma once

#include <string>
#include <vector>

namespace tintra::platform {

// $XDG_DATA_HOME/tintra/stx, with $HOME/.local/share when XDG_DATA_HOME is unset, empty or not
// an absolute path (as the base-directory convention says). A HOME that is not an absolute path
// names no home folder: empty then, rather than a folder under the current one.
// `xdg_data_home` and `home` are the variables' values, null when unset.
std::string UserSyntaxFolderFor(const char* xdg_data_home, const char* home);

// As above for this process's environment.
std::string UserSyntaxFolder();

// Where a conversion looks for syntax files: the packaged folder, then the user's when there is
// one, whose files take the place of the packaged ones.
std::vector<std::string> SyntaxFoldersAfter(std::string packaged);

}  // namespace tintra::platform
