// The conversion settings kept between runs in "Tintra.ini".
//
// Colours are written as the held 32-bit value in at least six upper-case hex digits, so they
// read blue, green, red; the switches and counts as decimal numbers. Nothing is clamped.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/conversion_settings.h"
#include "platform/file_io.h"

namespace tintra {

inline constexpr std::string_view kSettingsFileName = "Tintra.ini";

// `folder` + "/" + "Tintra.ini"; the separator is appended even when the folder is the root.
std::string SettingsPathIn(std::string_view folder);

// Missing file, section or key gives the default of that value.
ConversionSettings LoadSettings(const std::string& path);

// Writes all eleven keys; the file's other lines stay as they are.
std::optional<platform::IoError> SaveSettings(const std::string& path,
                                              const ConversionSettings& settings);

}  // namespace tintra
