// One conversion of the command line: read the source, colour it, write the result.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "cli/message_output.h"
#include "cli/options.h"
#include "cli/output_naming.h"
#include "cli/standard_streams.h"
#include "engine/conversion_settings.h"
#include "engine/language_registry.h"
#include "platform/source_text.h"

namespace tintra::cli {

struct ConversionContext {
  const Options& options;
  ConversionSettings settings;
  platform::EncodingChoice encoding;  // the option's, else the settings file's
  std::string stx_dir;
  StandardStreams streams;
  MessageOutput& messages;  // standard error: the system's texts in UTF-8
  // The languages known; without them, the built-in ones.
  const LanguageRegistry* languages = nullptr;
  // Where syntax files are looked for, a later folder's file taking the place of an earlier's;
  // without them, stx_dir alone.
  std::vector<std::string> stx_folders;
};

// False when the job failed; the reason has then been written to the messages. A missing
// syntax file is reported there too but is no failure: the words just stay uncoloured. Running
// out of memory fails this job only, and nothing is written for it.
bool ConvertFile(const ConversionJob& job, const ConversionContext& context);

}  // namespace tintra::cli
