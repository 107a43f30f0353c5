#include "cli/help_text.h"

#include <vector>

#include "cli/option_table.h"
#include "cli/options.h"

namespace tintra::cli {

namespace {

constexpr std::string_view kSummary = "colour source code as HTML or UBB markup";

struct Section {
  std::string_view man_title;
  std::string_view help_title;  // empty: the paragraphs stand without a title in the help
  bool in_help;
  std::vector<std::string_view> paragraphs;
};

// The text around the options. Paragraphs are filled; none starts with a roff control
// character.
const std::vector<Section>& Sections() {
  static const std::vector<Section> sections = {
      {"DESCRIPTION",
       "",
       true,
       {"Colours source code as HTML <font color> or UBB [color] markup: C, C++ and x86 assembly "
        "by their built-in rules, every other language (--list-types) by its syntax file. The "
        "markup bytes are GB2312 text, like the source they come from."}},
      {"FILES AND OUTPUTS",
       "",
       true,
       {"FILE \"-\" (or no FILE) is standard input and needs --type. The text ends at its first "
        "NUL byte. One FILE goes to standard output unless -o or --output-dir says otherwise; "
        "several FILEs go each to FILE.htm (html) or FILE.ubb (ubb) beside it, or into "
        "--output-dir. A failing FILE does not stop the others. No settings file is written.",
        "Messages go to standard error, each as \"tintra-colorize: FILE: what happened\"; "
        "standard output carries only the markup."}},
      {"EXIT STATUS",
       "Exit status:",
       true,
       {"0 success (also when a syntax file is missing: no word is coloured), 1 when a "
        "conversion failed, 2 for a wrong command line."}},
      {"ENVIRONMENT",
       "",
       false,
       {"LANGUAGE, LC_ALL, LC_MESSAGES and LANG choose the language of the messages as for "
        "every program: the first of LC_ALL, LC_MESSAGES and LANG that is set names the locale, "
        "and unless that locale is C or POSIX, LANGUAGE may list languages to prefer. Chinese "
        "locales (zh_*) and the C, C.UTF-8 and POSIX locales get the messages in Chinese, the "
        "program's own language; every other locale gets them in English."}},
      {"EXAMPLES",
       "",
       false,
       {"tintra-colorize --line-numbers hello.asm > hello.html",
        "tintra-colorize --document -o hello.cpp.htm hello.cpp",
        "xclip -o | tintra-colorize --type cpp --dialect ubb",
        "tintra-colorize --output-dir out/ src/*.c src/*.asm"}},
  };
  return sections;
}

constexpr std::size_t kHelpWidth = 79;
constexpr std::size_t kDescriptionColumn = 26;

// `text` filled into lines of at most `width` columns, each after `indent` blanks; the first
// line's indent is left to the caller.
std::string Filled(std::string_view text, std::size_t indent, std::size_t first_column,
                   std::size_t width = kHelpWidth) {
  std::string filled;
  std::size_t column = first_column;
  bool line_empty = true;
  while (!text.empty()) {
    const std::size_t blank = text.find(' ');
    const std::string_view word = text.substr(0, blank);
    text = blank == std::string_view::npos ? std::string_view() : text.substr(blank + 1);
    if (!line_empty && column + 1 + word.size() > width) {
      filled += "\n" + std::string(indent, ' ');
      column = indent;
      line_empty = true;
    }
    if (!line_empty) {
      filled += ' ';
      ++column;
    }
    filled += word;
    column += word.size();
    line_empty = false;
  }
  return filled;
}

// "-n, --line-numbers" or "    --type=TYPE", as both renderings name an option.
std::string OptionHeading(const OptionEntry& entry) {
  std::string heading =
      entry.short_name != '\0' ? std::string{'-', entry.short_name, ',', ' '} : std::string(4, ' ');
  heading.append("--").append(entry.long_name);
  if (!entry.value_name.empty()) heading.append("=").append(entry.value_name);
  return heading;
}

std::string HelpOption(const OptionEntry& entry) {
  std::string line = "  " + OptionHeading(entry);
  if (line.size() + 2 > kDescriptionColumn) {
    line += "\n" + std::string(kDescriptionColumn, ' ');
  } else {
    line += std::string(kDescriptionColumn - line.size(), ' ');
  }
  return line + Filled(entry.description, kDescriptionColumn, kDescriptionColumn) + "\n";
}

// Roff takes a backslash as an escape, "-" as a hyphen that may break, and a "." or "'" at the
// start of a line as a request.
std::string Roff(std::string_view text) {
  std::string escaped;
  for (char c : text) {
    if (c == '\\') {
      escaped += "\\e";
    } else if (c == '-') {
      escaped += "\\-";
    } else {
      escaped += c;
    }
  }
  if (escaped.starts_with('.') || escaped.starts_with('\'')) escaped.insert(0, "\\&");
  return escaped;
}

std::string RoffOption(const OptionEntry& entry) {
  std::string heading;
  if (entry.short_name != '\0') heading += "\\fB\\-" + std::string(1, entry.short_name) + "\\fR, ";
  heading += "\\fB" + Roff("--" + std::string(entry.long_name)) + "\\fR";
  if (!entry.value_name.empty()) heading += "=\\fI" + Roff(entry.value_name) + "\\fR";
  return ".TP\n" + heading + "\n" + Roff(entry.description) + "\n";
}

std::string RoffSection(const Section& section) {
  std::string roff = ".SH " + std::string(section.man_title) + "\n";
  const bool examples = section.man_title == "EXAMPLES";
  for (std::size_t i = 0; i < section.paragraphs.size(); ++i) {
    if (examples) {
      roff += (i == 0 ? ".nf\n" : "") + Roff(section.paragraphs[i]) + "\n";
    } else {
      roff += (i == 0 ? "" : ".PP\n") + Roff(section.paragraphs[i]) + "\n";
    }
  }
  if (examples) roff += ".fi\n";
  return roff;
}

}  // namespace

std::string HelpText() {
  std::string help = "Usage: " + std::string(kProgramName) + " [OPTION]... [FILE]...\n";
  const Section& description = Sections().front();
  for (std::string_view paragraph : description.paragraphs) help += Filled(paragraph, 0, 0) + "\n";
  help += "\n";
  for (const OptionEntry& entry : OptionTable()) help += HelpOption(entry);
  for (const Section& section : Sections()) {
    if (!section.in_help || &section == &description) continue;
    help += "\n";
    std::string_view title = section.help_title;
    for (std::string_view paragraph : section.paragraphs) {
      const std::string lead = title.empty() ? "" : std::string(title) + " ";
      if (title.empty() && &paragraph != &section.paragraphs.front()) help += "\n";
      help += lead + Filled(paragraph, 0, lead.size()) + "\n";
      title = {};
    }
  }
  return help;
}

std::string ManPage(std::string_view version) {
  std::string roff = ".TH TINTRA\\-COLORIZE 1 \"\" \"tintra " + Roff(version) +
                     "\" \"User Commands\"\n"
                     ".nh\n.ad l\n"
                     ".SH NAME\n" +
                     Roff(kProgramName) + " \\- " + Roff(kSummary) +
                     "\n"
                     ".SH SYNOPSIS\n"
                     ".B " +
                     Roff(kProgramName) + "\n[\\fIOPTION\\fR]... [\\fIFILE\\fR]...\n";
  roff += RoffSection(Sections().front());
  roff += ".SH OPTIONS\n";
  for (const OptionEntry& entry : OptionTable()) roff += RoffOption(entry);
  for (std::size_t i = 1; i < Sections().size(); ++i) roff += RoffSection(Sections()[i]);
  return roff;
}

}  // namespace tintra::cli
