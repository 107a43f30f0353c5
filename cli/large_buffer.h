// Memory for the markup and the document of a large conversion.
//
// Faulting in fresh memory one small page at a time costs more than writing the markup into
// it. A buffer of several megabytes is therefore reserved at its final size up front and, where
// the system offers it, backed by huge pages, so the kernel maps it in a few large steps.
#pragma once

#include <cstddef>
#include <string>

namespace tintra::cli {

// Gives `buffer` (whose content stays) a capacity of at least `capacity` bytes and asks for
// huge pages behind it when that capacity is large. The memory is not touched here.
void PrepareLargeBuffer(std::string& buffer, std::size_t capacity);

}  // namespace tintra::cli
