#include "cli/message_language.h"

#include <cstdlib>
#include <optional>

namespace tintra::cli {

namespace {

bool IsPlainCLocale(std::string_view locale) {
  return locale.empty() || locale == "C" || locale == "POSIX" || locale.starts_with("C.");
}

std::optional<Language> LanguageNamed(std::string_view name) {
  if (name.starts_with("zh")) return Language::Chinese;
  if (name.starts_with("en")) return Language::English;
  return std::nullopt;
}

std::string_view FirstSet(std::initializer_list<std::string_view> values) {
  for (std::string_view value : values) {
    if (!value.empty()) return value;
  }
  return {};
}

std::string_view Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string_view(value) : std::string_view();
}

}  // namespace

Language LanguageOf(const LocaleVariables& variables) {
  const std::string_view locale =
      FirstSet({variables.lc_all, variables.lc_messages, variables.lang});
  // The C locale asks for the program's own texts, whatever LANGUAGE says.
  if (IsPlainCLocale(locale)) return Language::Chinese;
  std::string_view list = variables.language;
  while (!list.empty()) {
    const std::size_t colon = list.find(':');
    if (auto language = LanguageNamed(list.substr(0, colon))) return *language;
    list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
  }
  return LanguageNamed(locale).value_or(Language::English);
}

Language ProcessLanguage() {
  static const Language language = LanguageOf(
      {Variable("LANGUAGE"), Variable("LC_ALL"), Variable("LC_MESSAGES"), Variable("LANG")});
  return language;
}

}  // namespace tintra::cli
