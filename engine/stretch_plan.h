// The speed plan of a context from its rules: which form of the loops runs it.
#pragma once

#include <string>

#include "engine/scan_path.h"
#include "engine/stretch_bytes.h"

namespace tintra {

// The fastest loops of `path` whose fixed sizes fit `rules`; the others fall to the next form.
StretchPlan PlanStretch(const StretchRules& rules, ScanPath path);

// The loops a plan runs, by name: the fast form first ("shuffle-expand", "shuffle-copy",
// "vector" or none), then the scalar one ("sparse" or "dense"), as in "vector+sparse".
std::string LoopFormName(const StretchPlan& plan);

}  // namespace tintra
