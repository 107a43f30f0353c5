// The language of the command line's messages, from the locale as gettext would find it.
#pragma once

#include <string_view>

namespace tintra::cli {

// Chinese is the program's own language: it is what the C and POSIX locales get, as the
// untranslated texts of a gettext program do, and what every zh locale gets. English is the one
// translation, for every other locale.
enum class Language { Chinese, English };

struct LocaleVariables {
  std::string_view language;     // LANGUAGE: a list such as "en_GB:zh_CN"
  std::string_view lc_all;       // LC_ALL
  std::string_view lc_messages;  // LC_MESSAGES
  std::string_view lang;         // LANG
};

// LC_ALL, then LC_MESSAGES, then LANG name the locale; LANGUAGE, when that locale is not C,
// lists the languages to try in order and the first one this program has wins.
Language LanguageOf(const LocaleVariables& variables);

// From this process's environment, read once.
Language ProcessLanguage();

}  // namespace tintra::cli
