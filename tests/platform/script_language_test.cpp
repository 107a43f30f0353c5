// The language of a script told by its first line.
#include "platform/script_language.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/platform/temp_folder.h"

namespace tintra::platform {
namespace {

TEST(ScriptLanguage, InterpreterOfTheFirstLine) {
  struct Case {
    const char* text;
    const char* interpreter;
  };
  const Case cases[] = {
      {"#!/bin/sh\necho", "sh"},
      {"#! /bin/bash -e\r\n", "bash"},
      {"#!/usr/bin/env python3\n", "python3"},
      {"#!/usr/bin/env -S perl -w\n", "perl"},
      {"#!/usr/bin/env LC_ALL=C ruby\n", "ruby"},
      // env's options whose value is the next word.
      {"#!/usr/bin/env -u PYTHONPATH python3\n", "python3"},
      {"#!/usr/bin/env -C /srv -i ruby\n", "ruby"},
      {"#!/usr/bin/env -S -u X perl -w\n", "perl"},
      {"#!/usr/bin/env -iu X perl\n", "perl"},
      {"#!/usr/bin/env --unset X --chdir /srv perl\n", "perl"},
      {"#!/usr/bin/env -uX --unset=Y perl\n", "perl"},  // values glued on
      {"#!/usr/bin/env -C/srv --chdir=/tmp perl\n", "perl"},
      {"#!/usr/bin/env -i python3\n", "python3"},
      {"#!/usr/bin/env --ignore-environment python3\n", "python3"},
      {"#!/usr/bin/env VAR=1 node\n", "node"},
      {"#!/usr/bin/env -0v --default-signal node\n", "node"},  // no value unless glued with =
      // The command -S splits may be glued on, to the option or its cluster.
      {"#!/usr/bin/env -Sperl\n", "perl"},
      {"#!/usr/bin/env -Sperl -w\n", "perl"},
      {"#!/usr/bin/env -iSperl\n", "perl"},
      {"#!/usr/bin/env -SVAR=1 perl\n", "perl"},
      {"#!/usr/bin/env -S-i perl\n", "perl"},
      {"#!/usr/bin/env --split-string=perl -w\n", "perl"},
      {"#!/usr/bin/env --split-string perl -w\n", "perl"},
      {"#!/usr/bin/env -S\n", ""},
      // After "--" env takes no more options; assignments still come first.
      {"#!/usr/bin/env -- perl\n", "perl"},
      {"#!/usr/bin/env -i -- VAR=1 perl\n", "perl"},
      {"#!/usr/bin/env -- -perl\n", "-perl"},
      {"#!/usr/bin/make -f\n", "make"},
      {"#!/usr/bin/perl", "perl"},  // no line end at all
      {"#!/usr/bin/env\n", ""},
      {"#!\n", ""},
      {"# comment\n", ""},
      {" #!/bin/sh\n", ""},  // only the very first bytes count
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(InterpreterOf(c.text), std::string_view(c.interpreter)) << c.text;
  }
}

TEST(ScriptLanguage, VersionsComeOff) {
  EXPECT_EQ(WithoutVersion("python3.11"), "python");
  EXPECT_EQ(WithoutVersion("lua5.4"), "lua");
  EXPECT_EQ(WithoutVersion("perl"), "perl");
  EXPECT_EQ(WithoutVersion("42"), "42");
}

TEST(ScriptLanguage, TheInterpreterNamesALanguageByNameOrExtension) {
  testing::TempFolder folder;
  folder.Write("python.stx", "[Language]\nLabel=Python\nExtensions=py\n");
  folder.Write("shell.stx", "[Language]\nLabel=Shell\nExtensions=sh bash\n");
  const LanguageRegistry registry = LanguageRegistry::Read({folder.Path()});
  struct Case {
    const char* text;
    const char* language;  // empty: none
  };
  const Case cases[] = {
      {"#!/usr/bin/env python3.11\nx = 1\n", "python"},
      {"#!/usr/bin/python\n", "python"},
      {"#!/bin/bash\n", "shell"},
      {"#!/bin/sh\n", "shell"},
      {"#!/usr/bin/env node\n", ""},
      {"#!/usr/bin/tcc -run\n", ""},
      {"#!/usr/bin/env 3\n", ""},
      {"print('no first line')\n", ""},
  };
  for (const Case& c : cases) {
    const Language* language = LanguageOfScript(registry, c.text);
    EXPECT_EQ(language ? language->name : "", c.language) << c.text;
  }
}

// A language's own interpreters count before any name or extension, exactly and without the
// version; the other forms still find a language that lists none.
TEST(ScriptLanguage, ALanguagesInterpretersCountFirst) {
  testing::TempFolder folder;
  folder.Write("javascript.stx",
               "[Language]\nLabel=JavaScript\nExtensions=js\nInterpreters=node nodejs deno\n");
  folder.Write("shell.stx", "[Language]\nLabel=Shell\nExtensions=sh\nInterpreters=sh bash dash\n");
  folder.Write("r.stx", "[Language]\nLabel=R\nExtensions=r R\nInterpreters=Rscript\n");
  folder.Write("python.stx", "[Language]\nLabel=Python\nExtensions=py\n");
  // Takes "deno" and "bash" as extensions: the interpreters' own lists win.
  folder.Write("decoy.stx", "[Language]\nLabel=Decoy\nExtensions=deno bash\n");
  const LanguageRegistry registry = LanguageRegistry::Read({folder.Path()});
  struct Case {
    const char* text;
    const char* language;  // empty: none
  };
  const Case cases[] = {
      {"#!/usr/bin/env node\n", "javascript"},
      {"#!/usr/bin/nodejs\n", "javascript"},
      {"#!/usr/bin/env -S deno run\n", "javascript"},
      {"#!/usr/bin/env -Sdeno run\n", "javascript"},
      {"#!/usr/bin/env -i NODE_ENV=production -- node\n", "javascript"},
      {"#!/bin/bash\n", "shell"},
      {"#!/bin/bash5.2\n", "shell"},
      {"#!/bin/dash\n", "shell"},
      {"#!/usr/bin/env Rscript\n", "r"},
      {"#!/usr/bin/env rscript\n", ""},  // interpreters match exactly
      {"#!/usr/bin/env python3\n", "python"},
      {"#!/bin/zsh\n", ""},
  };
  for (const Case& c : cases) {
    const Language* language = LanguageOfScript(registry, c.text);
    EXPECT_EQ(language ? language->name : "", c.language) << c.text;
  }
}

}  // namespace
}  // namespace tintra::platform
