// The conversion settings kept between runs in "Tintra.ini".
//
// Colours are written as the held 32-bit value in at least six upper-case hex digits, so they
// read blue, green, red; the switches and counts as decimal numbers. Nothing is clamped. Beside
// the eleven values, [MISC] "Source_Encoding" keeps how sources are read: auto, gbk or utf-8.
// A file saved with a UTF-8 byte-order mark or in UTF-16 is read and written in its own form.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/conversion_settings.h"
#include "platform/file_io.h"
#include "platform/source_text.h"

namespace tintra {

inline constexpr std::string_view kSettingsFileName = "Tintra.ini";

// `folder` + "/" + "Tintra.ini"; the separator is appended even when the folder is the root.
std::string SettingsPathIn(std::string_view folder);

struct LoadedSettings {
  ConversionSettings settings;
  // "Source_Encoding"; a missing key or a name other than auto, gbk and utf-8 gives Auto.
  platform::EncodingChoice encoding = platform::EncodingChoice::Auto;
  // Why the file could not be read (never for a missing file); `settings` are the defaults then.
  std::optional<platform::IoError> error;
};

// Missing file, section or key gives the default of that value. A file that exists and cannot
// be read (no permission, not a regular file, too large) gives the defaults and the error.
LoadedSettings ReadSettings(const std::string& path);

// ReadSettings without the error, for callers that take the defaults either way.
ConversionSettings LoadSettings(const std::string& path);

// Writes all eleven keys; the file's other lines stay as they are. A file that exists but cannot
// be read is left alone and its read error returned.
std::optional<platform::IoError> SaveSettings(const std::string& path,
                                              const ConversionSettings& settings);

// The same with "Source_Encoding" written after the eleven keys.
std::optional<platform::IoError> SaveSettings(const std::string& path,
                                              const ConversionSettings& settings,
                                              platform::EncodingChoice encoding);

}  // namespace tintra
