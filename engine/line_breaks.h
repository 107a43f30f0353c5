// Counting the CR LF pairs of a text, the line breaks of the colorizers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tintra {

// The number of CR LF pairs in `text`, sixteen (or eight) bytes at a time without a branch on
// the text.
std::uint64_t CountCrLf(std::string_view text);

}  // namespace tintra
