#include "platform/script_language.h"

namespace tintra::platform {
namespace {

bool IsBlank(char byte) {
  return byte == ' ' || byte == '\t';
}

// The first line of `text` without its line end.
std::string_view FirstLine(std::string_view text) {
  const std::size_t end = text.find_first_of("\r\n");
  return end == std::string_view::npos ? text : text.substr(0, end);
}

// The next blank-separated word of `line` from `at`, moving `at` past it.
std::string_view NextWord(std::string_view line, std::size_t& at) {
  while (at < line.size() && IsBlank(line[at])) ++at;
  const std::size_t begin = at;
  while (at < line.size() && !IsBlank(line[at])) ++at;
  return line.substr(begin, at - begin);
}

// env's options whose value is the next word when it is not glued on: -u NAME and -C DIR, alone
// or closing a cluster ("-iu NAME"), and their long forms without "=". -S takes no word: the
// words after it are the command it splits.
bool TakesNextWord(std::string_view option) {
  if (option == "--unset" || option == "--chdir") return true;
  if (option.size() < 2 || option[1] == '-') return false;
  const std::size_t value_at = option.find_first_of("uCS", 1);
  return value_at == option.size() - 1 && option[value_at] != 'S';
}

// The start of the command -S splits when it is glued on ("-Sperl", "-iSperl",
// "--split-string=perl"); empty when there is none, or when the S is the value of a -u or -C
// before it ("-uS" unsets S).
std::string_view SplitCommandGluedTo(std::string_view option) {
  constexpr std::string_view kLong = "--split-string=";
  if (option.starts_with(kLong)) return option.substr(kLong.size());
  if (option.size() < 2 || option[1] == '-') return {};
  const std::size_t value_at = option.find_first_of("uCS", 1);
  if (value_at == std::string_view::npos || option[value_at] != 'S') return {};
  return option.substr(value_at + 1);
}

// The program env runs, from the words after "env": its options and NAME=VALUE settings stand
// before it; after "--" no word is an option any more.
std::string_view ProgramRunByEnv(std::string_view line, std::size_t at) {
  bool options_ended = false;
  std::string_view word = NextWord(line, at);
  while (!word.empty()) {
    if (!options_ended && word.front() == '-') {
      if (const std::string_view glued = SplitCommandGluedTo(word); !glued.empty()) {
        word = glued;  // the first word of the split command, itself an option or not
        continue;
      }
      if (word == "--") options_ended = true;
      if (TakesNextWord(word)) NextWord(line, at);
    } else if (word.find('=') == std::string_view::npos) {
      return BaseNameOf(word);
    }
    word = NextWord(line, at);
  }
  return {};
}

bool IsDigitOrDot(char byte) {
  return (byte >= '0' && byte <= '9') || byte == '.';
}

}  // namespace

std::string_view InterpreterOf(std::string_view text) {
  if (text.substr(0, 2) != "#!") return {};
  const std::string_view line = FirstLine(text.substr(2));
  std::size_t at = 0;
  const std::string_view program = BaseNameOf(NextWord(line, at));
  return program == "env" ? ProgramRunByEnv(line, at) : program;
}

std::string_view WithoutVersion(std::string_view interpreter) {
  std::size_t end = interpreter.size();
  while (end > 0 && IsDigitOrDot(interpreter[end - 1])) --end;
  // A name made only of digits has no version to take off.
  return end == 0 ? interpreter : interpreter.substr(0, end);
}

const Language* LanguageOfScript(const LanguageRegistry& registry, std::string_view text) {
  const std::string_view interpreter = InterpreterOf(text);
  if (interpreter.empty()) return nullptr;
  const std::string_view name = WithoutVersion(interpreter);
  // A language's own list of interpreters says more than a name that happens to match.
  if (const Language* language = registry.ForInterpreter(interpreter)) return language;
  if (const Language* language = registry.ForInterpreter(name)) return language;
  if (const Language* language = registry.ForType(interpreter)) return language;
  return name == interpreter ? nullptr : registry.ForType(name);
}

}  // namespace tintra::platform
