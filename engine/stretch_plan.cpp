#include "engine/stretch_plan.h"

#include <algorithm>
#include <cstdint>

#include "engine/shuffle_expand.h"

namespace tintra {
namespace {

// The bytes that are not simply copied all end a shuffled step, but for a space that the step
// expands itself. The nibble lookup sees no byte of 0x80 and above; a context that needs one
// keeps the other forms.
void PlanShuffle(const StretchRules& rules, StretchPlan& plan) {
  const bool expand_spaces = rules.kinds[' '] == StretchByte::Rewrite &&
                             PackedSize(rules.packed[' ']) == kShuffledSpaceSize;
  std::array<std::uint8_t, 16> step_ends{};
  for (unsigned char byte : rules.special) {
    if (byte == ' ' && expand_spaces) continue;
    if (byte >= 0x80) return;
    step_ends[byte & 0x0F] |= static_cast<std::uint8_t>(1u << ((byte >> 4) & 7));
  }
  plan.step_ends = step_ends;
  plan.shuffle =
      expand_spaces ? StretchPlan::Shuffle::ExpandSpaces : StretchPlan::Shuffle::CopySpaces;
}

}  // namespace

StretchPlan PlanStretch(const StretchRules& rules, ScanPath path) {
  StretchPlan plan;
  // At the top level every word byte ends a stretch: far too many to search for, and the
  // stretches that outlast the short loop are still mostly a few bytes, where a step of sixteen
  // costs more than it saves (1 MB of assembly: 27.2 M instructions without it, 29.3 M with it).
  if (rules.words_stop) return plan;
  const std::size_t count = rules.special.size();
  if (count <= StretchPlan::kMaxVectorBytes && path != ScanPath::Scalar) {
    plan.vector_count = count;
    std::copy_n(rules.special.begin(), count, plan.vector_bytes.begin());
  }
  // Searching eight bytes at a time pays off only while spaces are copied as they are.
  if (count <= StretchPlan::kMaxCandidates && rules.kinds[' '] == StretchByte::Copy) {
    plan.candidate_count = count;
    std::copy_n(rules.special.begin(), count, plan.candidates.begin());
  }
  if (path == ScanPath::Shuffle && BuildHasShuffleScan()) PlanShuffle(rules, plan);
  return plan;
}

std::string LoopFormName(const StretchPlan& plan) {
  std::string name;
  switch (plan.shuffle) {
    case StretchPlan::Shuffle::ExpandSpaces:
      name = "shuffle-expand+";
      break;
    case StretchPlan::Shuffle::CopySpaces:
      name = "shuffle-copy+";
      break;
    case StretchPlan::Shuffle::None:
      if (plan.vector_count != 0 && HasVectorScan()) name = "vector+";
      break;
  }
  return name + (plan.candidate_count != 0 ? "sparse" : "dense");
}

}  // namespace tintra
