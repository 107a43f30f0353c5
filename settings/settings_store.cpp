#include "settings/settings_store.h"

#include <algorithm>
#include <array>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/ini_file.h"

namespace tintra {

namespace {

constexpr std::string_view kColorsSection = "COLORS";
constexpr std::string_view kMiscSection = "MISC";
constexpr std::string_view kEncodingKey = "Source_Encoding";

// A key of the file and the settings value it holds; colours and numbers differ only in how the
// value is written.
struct SettingKey {
  std::string_view key;
  std::int32_t ConversionSettings::*member;
};

// The order of these tables is the order of the keys in the file.
constexpr std::array<SettingKey, 6> kColorKeys{{
    {"Keyword", &ConversionSettings::m_clrKeyword},
    {"Macro", &ConversionSettings::m_clrMacro},
    {"Register", &ConversionSettings::m_clrRegister},
    {"Quotation", &ConversionSettings::m_clrQuotation},
    {"Comment", &ConversionSettings::m_clrComment},
    {"LineNum", &ConversionSettings::m_clrLineNum},
}};

constexpr std::array<SettingKey, 5> kNumberKeys{{
    {"Change_Tab_To_Space", &ConversionSettings::m_nTabToSpace},
    {"Change_Space_To_Nbsp", &ConversionSettings::m_nSpaceToNbsp},
    {"Change_CRLF_To_Br", &ConversionSettings::m_nCrlfToBr},
    {"TAB_SPACE", &ConversionSettings::m_nTabSpace},
    {"LINE_NUM_INDENT", &ConversionSettings::m_nLineNumIndent},
}};

std::string ColorText(std::int32_t value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%06" PRIX32, static_cast<std::uint32_t>(value));
  return buffer;
}

std::string NumberText(std::int32_t value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%" PRId32, value);
  return buffer;
}

// The value passes through a 7-byte C buffer: the text stops at its first NUL and after six
// characters, then the C library reads it as hexadecimal ("12XY34" gives 0x12, "" gives 0).
std::int32_t ParseColor(std::string_view text) {
  char buffer[7] = {};
  std::size_t length = std::min(text.size(), sizeof buffer - 1);
  std::memcpy(buffer, text.data(), length);
  return static_cast<std::int32_t>(std::strtol(buffer, nullptr, 16));
}

}  // namespace

std::string SettingsPathIn(std::string_view folder) {
  return std::string(folder) + "/" + std::string(kSettingsFileName);
}

LoadedSettings ReadSettings(const std::string& path) {
  const ConversionSettings defaults;
  LoadedSettings loaded;
  ConversionSettings& settings = loaded.settings;
  platform::IniFile file;
  if (auto error = platform::IniFile::Load(path, file)) {
    loaded.error = error;
    return loaded;
  }
  for (const SettingKey& color : kColorKeys) {
    std::string text = file.GetString(kColorsSection, color.key, ColorText(defaults.*color.member));
    settings.*color.member = ParseColor(text);
  }
  for (const SettingKey& number : kNumberKeys) {
    settings.*number.member = file.GetInt(kMiscSection, number.key, defaults.*number.member);
  }
  if (auto encoding = file.Find(kMiscSection, kEncodingKey)) {
    loaded.encoding = platform::ParseEncodingChoice(*encoding).value_or(loaded.encoding);
  }
  return loaded;
}

ConversionSettings LoadSettings(const std::string& path) {
  return ReadSettings(path).settings;
}

namespace {

// Loads the file, lets `edit` write its keys and saves it. A file that exists but cannot be read
// is not replaced: its other lines would be lost.
template <typename Edit>
std::optional<platform::IoError> EditSettingsFile(const std::string& path, const Edit& edit) {
  platform::IniFile file;
  if (auto error = platform::IniFile::Load(path, file)) return error;
  edit(file);
  return file.Save(path);
}

void WriteConversionSettings(platform::IniFile& file, const ConversionSettings& settings) {
  for (const SettingKey& color : kColorKeys) {
    file.SetString(kColorsSection, color.key, ColorText(settings.*color.member));
  }
  for (const SettingKey& number : kNumberKeys) {
    file.SetString(kMiscSection, number.key, NumberText(settings.*number.member));
  }
}

}  // namespace

std::optional<platform::IoError> SaveSettings(const std::string& path,
                                              const ConversionSettings& settings) {
  return EditSettingsFile(
      path, [&](platform::IniFile& file) { WriteConversionSettings(file, settings); });
}

std::optional<platform::IoError> SaveSettings(const std::string& path,
                                              const ConversionSettings& settings,
                                              platform::EncodingChoice encoding) {
  return EditSettingsFile(path, [&](platform::IniFile& file) {
    WriteConversionSettings(file, settings);
    file.SetString(kMiscSection, kEncodingKey, platform::EncodingChoiceName(encoding));
  });
}

}  // namespace tintra
