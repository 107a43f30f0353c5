#include "engine/source_type.h"

namespace tintra {
namespace {

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto fold = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

}  // namespace

std::string_view ExtensionOf(std::string_view path) {
  const std::size_t dot = path.rfind('.');
  return dot == std::string_view::npos ? path : path.substr(dot + 1);
}

SourceKind KindOfType(std::string_view type) {
  if (EqualsIgnoringAsciiCase(type, "c") || EqualsIgnoringAsciiCase(type, "cpp")) {
    return SourceKind::Cpp;
  }
  if (EqualsIgnoringAsciiCase(type, "asm")) return SourceKind::Asm;
  return SourceKind::Unsupported;
}

std::string_view TextBeforeNul(std::string_view text) {
  return text.substr(0, text.find('\0'));
}

}  // namespace tintra
