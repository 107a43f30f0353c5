#include "cli/option_table.h"

namespace tintra::cli {

namespace {

constexpr OptionEntry kOptions[] = {
    {OptionId::Type, '\0', "type", "TYPE",
     "the source's language, in any case: its name (--list-types lists them) or an extension "
     "it takes (h, py ...); without it each FILE's language is found by its name, then by the "
     "text after its last \".\", then by the interpreter a \"#!\" first line names"},
    {OptionId::Dialect, '\0', "dialect", "DIALECT",
     "the markup dialect, in any case: html (the default) or ubb"},
    {OptionId::LineNumbers, 'n', "line-numbers", "", "number the lines"},
    {OptionId::Document, 'd', "document", "",
     "write the complete HTML page (html only); its title names the output file, or the source "
     "file when writing to standard output"},
    {OptionId::Output, 'o', "output", "PATH",
     "write to PATH (\"-\": standard output); one FILE only"},
    {OptionId::OutputDir, '\0', "output-dir", "DIR",
     "write each FILE to DIR/NAME.htm (html) or DIR/NAME.ubb (ubb); DIR and its parents are made "
     "when they are missing"},
    {OptionId::Settings, '\0', "settings", "FILE",
     "colours and options in the Tintra.ini format; default Tintra.ini in the current folder "
     "when it exists, else the built-in defaults"},
    {OptionId::StxDir, '\0', "stx-dir", "DIR",
     "the folder of the syntax files asm.stx, cpp.stx and c.stx; default the folder \"stx\" "
     "beside the program"},
    {OptionId::Encoding, '\0', "encoding", "ENCODING",
     "how the source's bytes are read: auto (the default) as the settings file's "
     "Source_Encoding says, else judged from each source; gbk and utf-8 name the encoding"},
    {OptionId::Quiet, 'q', "quiet", "", "no success message for written files"},
    {OptionId::Jobs, 'j', "jobs", "N",
     "convert at most N FILEs at once (default: one per processor); messages and results are "
     "the same as one after the other"},
    {OptionId::ListTypes, '\0', "list-types", "", "list the source types, one a line, and exit"},
    {OptionId::Help, 'h', "help", "", "show this help and exit"},
    {OptionId::Version, '\0', "version", "", "show the version and exit"},
};

}  // namespace

std::span<const OptionEntry> OptionTable() {
  return kOptions;
}

}  // namespace tintra::cli
