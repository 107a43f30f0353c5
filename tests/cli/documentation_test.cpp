// The help, the man page and the bash completion tell the same story as the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/run_program.h"
#include "tests/platform/temp_folder.h"

namespace tintra {
namespace {

using testing::RunColorize;

// Standard output of a shell command.
std::string Output(const std::string& command) {
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
      out.append(buffer, n);
    ::pclose(pipe);
  }
  return out;
}

bool HasCommand(const std::string& name) {
  return Output("command -v " + name).find(name) != std::string::npos;
}

// Runs of blanks and line ends as one blank, none at either end.
std::string Collapsed(const std::string& text) {
  std::string collapsed;
  for (char c : text) {
    const bool blank = c == ' ' || c == '\n' || c == '\t';
    if (blank && (collapsed.empty() || collapsed.back() == ' ')) continue;
    collapsed += blank ? ' ' : c;
  }
  if (!collapsed.empty() && collapsed.back() == ' ') collapsed.pop_back();
  return collapsed;
}

// The help's blocks: an option with its description, or a paragraph, each collapsed.
std::vector<std::string> HelpBlocks(const std::string& help) {
  std::vector<std::string> blocks;
  std::istringstream lines(help);
  std::string line;
  std::string block;
  const auto close = [&] {
    if (!Collapsed(block).empty()) blocks.push_back(Collapsed(block));
    block.clear();
  };
  while (std::getline(lines, line)) {
    const bool option = line.starts_with("  -") || line.starts_with("      --");
    if (line.empty() || option) close();
    block += line + "\n";
    if (line.starts_with("Usage: ")) close();
  }
  close();
  return blocks;
}

std::string RenderedManPage() {
  return Output("LC_ALL=C MANWIDTH=2000 MAN_KEEP_FORMATTING= man -l '" TINTRA_MAN_PAGE "' 2>&1");
}

TEST(ManPage, SaysWhatTheHelpSays) {
  if (!HasCommand("man")) GTEST_SKIP() << "man-db is not installed";
  const std::string help = RunColorize({"--help"}).out;
  const std::string page = Collapsed(RenderedManPage());
  ASSERT_NE(page.find("OPTIONS"), std::string::npos) << page;
  for (std::string block : HelpBlocks(help)) {
    if (block.starts_with("Usage: ")) block.erase(0, 7);  // the page's SYNOPSIS
    if (block.starts_with("Exit status: ")) {
      EXPECT_NE(page.find("EXIT STATUS"), std::string::npos);
      block.erase(0, 13);
    }
    EXPECT_NE(page.find(block), std::string::npos) << "not in the man page: " << block;
  }
}

// mandb reads the NAME line with lexgrog; that line is what `man -k tintra` finds.
TEST(ManPage, HasTheNameLineThatAproposLists) {
  if (!HasCommand("lexgrog")) GTEST_SKIP() << "man-db is not installed";
  const std::string name = Output("lexgrog '" TINTRA_MAN_PAGE ".gz'");
  EXPECT_NE(name.find(": \"tintra-colorize - colour source code as HTML or UBB markup"),
            std::string::npos)
      << name;
}

struct CompletionCase {
  std::vector<std::string> words;  // after the command; the last one is being completed
  std::string replies;             // sorted, each followed by a blank
};

TEST(BashCompletion, CompletesOptionsTypesAndFiles) {
  const char* const library = "/usr/share/bash-completion/bash_completion";
  if (Output(std::string("test -r ") + library + " && echo yes") != "yes\n") {
    GTEST_SKIP() << "bash-completion is not installed";
  }
  testing::TempFolder folder;
  folder.Write("a.c", "");
  folder.Write("b.CPP", "");
  folder.Write("notes.txt", "");
  folder.Write("Tintra.ini", "");
  std::filesystem::create_directory(folder / "sub");
  const std::string script = folder.Write(".complete.sh", R"(
source "$1"
source "$2"
program=$3
shift 3
COMP_WORDS=("$program" "$@")
COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
COMP_LINE="${COMP_WORDS[*]}"
COMP_POINT=${#COMP_LINE}
COMPREPLY=()
_tintra_colorize "$program" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}" 2>/dev/null
[[ ${#COMPREPLY[@]} -gt 0 ]] && printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | tr '\n' ' '
)");
  // The types are the languages of the syntax files beside the program.
  std::vector<std::string> names;
  const std::filesystem::path stx =
      std::filesystem::path(TINTRA_COLORIZE_PATH).parent_path() / "stx";
  for (const auto& entry : std::filesystem::directory_iterator(stx)) {
    if (entry.path().extension() == ".stx") names.push_back(entry.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  std::string all_types, types_with_c;
  for (const std::string& name : names) {
    all_types += name + " ";
    if (name[0] == 'c') types_with_c += name + " ";
  }
  ASSERT_NE(all_types.find("python "), std::string::npos) << all_types;
  const CompletionCase cases[] = {
      {{"--ty"}, "--type= "},
      {{"--output"}, "--output-dir= --output= "},
      {{"--l"}, "--line-numbers --list-types "},
      {{"--type", ""}, all_types},
      {{"--type", "c"}, types_with_c},
      {{"-n", "--dialect", ""}, "html ubb "},
      {{"--encoding", "u"}, "utf-8 "},
      {{""}, ".complete.sh Tintra.ini a.c b.CPP notes.txt sub "},
      {{"a.c", "-d", ""}, ".complete.sh Tintra.ini a.c b.CPP notes.txt sub "},
      {{"--settings", "T"}, "Tintra.ini "},
      {{"--output-dir", ""}, "sub "},
      {{"--jobs", ""}, ""},
  };
  for (const CompletionCase& c : cases) {
    std::string command = "cd '" + folder.Path() + "' && bash '" + script + "' '" + library +
                          "' '" TINTRA_COMPLETION "' '" TINTRA_COLORIZE_PATH "'";
    for (const std::string& word : c.words) command += " '" + word + "'";
    EXPECT_EQ(Output(command), c.replies) << ::testing::PrintToString(c.words);
  }
}

}  // namespace
}  // namespace tintra
