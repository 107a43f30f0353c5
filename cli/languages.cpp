#include "cli/languages.h"

#include <algorithm>
#include <utility>

#include "platform/executable_dir.h"
#include "platform/user_syntax_folder.h"

namespace tintra::cli {

std::string PackagedSyntaxFolder(const Options& options) {
  if (options.stx_dir) return *options.stx_dir;
  std::string folder = platform::ExecutableDirectory();
  return folder.empty() ? "stx" : folder + "/stx";
}

std::vector<std::string> SyntaxFolders(const Options& options) {
  return SyntaxFolders(PackagedSyntaxFolder(options));
}

std::vector<std::string> SyntaxFolders(std::string packaged) {
  return platform::SyntaxFoldersAfter(std::move(packaged));
}

LanguageRegistry LanguagesFor(const Options& options, const std::vector<std::string>& folders) {
  const LanguageRegistry& built_in = LanguageRegistry::BuiltIn();
  const bool answered = options.type ? built_in.ForType(*options.type) != nullptr
                                     : std::all_of(options.inputs.begin(), options.inputs.end(),
                                                   [&](const std::string& input) {
                                                     return input == kStandardStream ||
                                                            built_in.ForPath(input) != nullptr;
                                                   });
  return answered ? built_in : LanguageRegistry::Read(folders);
}

std::vector<std::string> KnownTypes(const Options& options) {
  return LanguageRegistry::Read(SyntaxFolders(options)).Names();
}

std::vector<std::string> KnownTypes() {
  return KnownTypes(Options{});
}

}  // namespace tintra::cli
