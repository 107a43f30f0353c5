// Where each converted FILE goes, and the check that an output never overwrites its own source.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/options.h"
#include "platform/file_io.h"

namespace tintra::cli {

struct OutputTarget {
  bool standard_output = false;
  std::string path;  // the file to write when not standard output
};

struct ConversionJob {
  std::string input;  // a path, or "-" for standard input
  OutputTarget output;
};

// One FILE goes to standard output unless -o or --output-dir names a file; several FILEs go
// beside themselves as FILE.htm or FILE.ubb, or into the output folder under their own name.
std::vector<ConversionJob> PlanJobs(const Options& options);

// Makes the --output-dir folder and the folders above it where they are missing.
std::optional<platform::IoError> MakeOutputFolder(const Options& options);

// ".htm" for HTML, ".ubb" for UBB.
std::string OutputSuffix(MarkupDialect dialect);

// True when writing `output` would replace the file `input` reads: the same device and inode
// when both exist, else the same path once made absolute and normalized. Standard input is
// compared through its open descriptor.
bool WouldOverwriteInput(const std::string& input, const OutputTarget& output);

}  // namespace tintra::cli
