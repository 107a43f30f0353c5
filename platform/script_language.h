// The language of a script whose file name says nothing ("configure", "/usr/bin/foo"): the
// interpreter its first line names, "#!/bin/sh" or "#!/usr/bin/env python3".
#pragma once

#include <string>
#include <string_view>

#include "engine/language_registry.h"

namespace tintra::platform {

// The interpreter's file name from a "#!" first line, after "env" and its options when the line
// runs env ("#!/usr/bin/env -S perl -w" gives "perl"); empty when the text has no such line.
std::string_view InterpreterOf(std::string_view text);

// The interpreter's name without a version ("python3.11" and "python3" give "python", "lua5.4"
// gives "lua"); the name itself when it ends in no digit.
std::string_view WithoutVersion(std::string_view interpreter);

// The language that lists the interpreter among its interpreters, with or without its version
// ("node" names JavaScript, "python3.11" Python); else the one whose name or extension it is,
// with or without its version ("make -f" names the Makefile language by its name); null when
// the text names no interpreter or none that the registry knows.
const Language* LanguageOfScript(const LanguageRegistry& registry, std::string_view text);

}  // namespace tintra::platform
