#include "cli/message_language.h"

#include <gtest/gtest.h>

namespace tintra::cli {
namespace {

struct LanguageCase {
  LocaleVariables variables;  // LANGUAGE, LC_ALL, LC_MESSAGES, LANG
  Language language;
};

TEST(LanguageOf, FollowsTheLocaleAsGettextDoes) {
  const LanguageCase cases[] = {
      {{"", "", "", ""}, Language::Chinese},
      {{"", "", "", "C"}, Language::Chinese},
      {{"", "", "", "C.UTF-8"}, Language::Chinese},
      {{"", "", "", "C.utf8"}, Language::Chinese},
      {{"", "", "", "POSIX"}, Language::Chinese},
      {{"", "", "", "zh_CN.UTF-8"}, Language::Chinese},
      {{"", "", "", "zh_TW.Big5"}, Language::Chinese},
      {{"", "", "", "en_US.UTF-8"}, Language::English},
      {{"", "", "", "de_DE.UTF-8"}, Language::English},
      {{"", "", "", "fr"}, Language::English},
      // LC_ALL before LC_MESSAGES before LANG.
      {{"", "en_US.UTF-8", "zh_CN.UTF-8", "zh_CN.UTF-8"}, Language::English},
      {{"", "", "zh_CN.UTF-8", "en_US.UTF-8"}, Language::Chinese},
      {{"", "", "en_GB.UTF-8", "zh_CN.UTF-8"}, Language::English},
      {{"", "C", "", "en_US.UTF-8"}, Language::Chinese},
      // LANGUAGE chooses among languages unless the locale is C; the first one known wins.
      {{"zh_CN", "", "", "en_US.UTF-8"}, Language::Chinese},
      {{"en", "", "", "zh_CN.UTF-8"}, Language::English},
      {{"de:fr:zh_CN:en", "", "", "de_DE.UTF-8"}, Language::Chinese},
      {{"de:fr", "", "", "zh_CN.UTF-8"}, Language::Chinese},
      {{"de", "", "", "de_DE.UTF-8"}, Language::English},
      {{"en_US", "", "", "C.UTF-8"}, Language::Chinese},
      {{"en_US", "", "", ""}, Language::Chinese},
  };
  for (const LanguageCase& c : cases) {
    EXPECT_EQ(LanguageOf(c.variables), c.language)
        << "LANGUAGE=" << c.variables.language << " LC_ALL=" << c.variables.lc_all
        << " LC_MESSAGES=" << c.variables.lc_messages << " LANG=" << c.variables.lang;
  }
}

}  // namespace
}  // namespace tintra::cli
