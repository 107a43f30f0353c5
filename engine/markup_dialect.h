// The two markup languages a conversion can write.
#pragma once

#include <optional>

namespace tintra {

enum class MarkupDialect { HTML, UBB };

// The dialect as the dialog's radios report it: empty when neither radio is checked, in which
// case a colorizer writes nothing at all.
using DialectChoice = std::optional<MarkupDialect>;

}  // namespace tintra
