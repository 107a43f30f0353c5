// One conversion of the command line: read the source, colour it, write the result.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>

#include "cli/options.h"
#include "cli/output_naming.h"
#include "cli/standard_streams.h"
#include "engine/conversion_settings.h"
#include "platform/source_text.h"

namespace tintra::cli {

struct ConversionContext {
  const Options& options;
  ConversionSettings settings;
  platform::EncodingChoice encoding;  // the option's, else the settings file's
  std::string stx_dir;
  StandardStreams streams;
  std::ostream& messages;  // standard error: the system's texts in UTF-8
};

// False when the job failed; the reason has then been written to the messages. A missing
// syntax file is reported there too but is no failure: the words just stay uncoloured. Running
// out of memory fails this job only, and nothing is written for it.
bool ConvertFile(const ConversionJob& job, const ConversionContext& context);

}  // namespace tintra::cli
