// An INI file edited as text, with the behaviour of the classic private-profile functions.
//
// Section and key names match without regard to ASCII case. Reading a missing section or key
// gives the caller's default. Writing a key replaces its value where it stands and keeps every
// other line of the file byte for byte; a missing key is added at the end of its section, and a
// missing section at the end of the file. A file saved with a UTF-8 byte-order mark or in UTF-16
// behind its mark is read as its text says and saved back in the same form (see TextForm).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_io.h"
#include "platform/file_text_form.h"

namespace tintra::platform {

// Far more than any settings file holds; a larger file (or an endless device) is refused.
inline constexpr std::size_t kMaxIniFileBytes = std::size_t{4} << 20;

class IniFile {
 public:
  IniFile() = default;
  explicit IniFile(std::string text) { file_.text = std::move(text); }

  // A missing file reads as an empty one; any other read failure is an error, and so are a file
  // that is not a regular one (a FIFO is refused without waiting for it) and one larger than
  // kMaxIniFileBytes.
  static std::optional<IoError> Load(const std::string& path, IniFile& out);
  // Replaced whole and synced to the disk: the file holds the user's own settings.
  std::optional<IoError> Save(const std::string& path) const;

  // The text as edited: UTF-8 for a file in one of the Unicode forms.
  const std::string& Text() const { return file_.text; }
  TextForm Form() const { return file_.form; }

  // The value as written after "=", with blanks around it removed; empty when missing.
  std::optional<std::string> Find(std::string_view section, std::string_view key) const;
  std::string GetString(std::string_view section, std::string_view key,
                        std::string_view fallback) const;
  // A decimal number: leading blanks, an optional sign, digits up to the first non-digit; a
  // missing or empty value gives `fallback`, a value without digits gives 0.
  std::int32_t GetInt(std::string_view section, std::string_view key, std::int32_t fallback) const;

  void SetString(std::string_view section, std::string_view key, std::string_view value);

 private:
  DecodedText file_;
};

}  // namespace tintra::platform
