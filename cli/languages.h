// The languages the command line converts, read from the registry: the packaged syntax folder
// (--stx-dir, else stx/ beside the program), then the user's own.
#pragma once

#include <string>
#include <vector>

#include "cli/options.h"
#include "engine/language_registry.h"

namespace tintra::cli {

std::string PackagedSyntaxFolder(const Options& options);
// The packaged folder, then the user's (when there is one).
std::vector<std::string> SyntaxFolders(const Options& options);
// The same after `packaged`, the folder PackagedSyntaxFolder gave.
std::vector<std::string> SyntaxFolders(std::string packaged);

// The built-in rows when they answer for every input (no folder is read then, which keeps a
// short conversion quick), else the whole registry of `folders`.
LanguageRegistry LanguagesFor(const Options& options, const std::vector<std::string>& folders);

// The registry's names, as --list-types prints them and --type takes them.
std::vector<std::string> KnownTypes(const Options& options);

}  // namespace tintra::cli
