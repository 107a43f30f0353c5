// Where the running program lies, so that data beside it is found whatever the current folder.
#pragma once

#include <string>

namespace tintra::platform {

// The folder of the real executable (/proc/self/exe with links resolved), without a trailing
// separator; empty when it cannot be found.
std::string ExecutableDirectory();

// The folder that is current now; empty when it cannot be found.
std::string CurrentDirectory();

}  // namespace tintra::platform
