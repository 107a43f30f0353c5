// Which form of the loops runs each context of each dialect. Every form has fixed sizes (eight
// bytes searched at once, six candidates, a six-byte space text for the shuffle); a context
// they do not fit falls back to a slower form without a change in its bytes, so only this
// table notices: one more rewritten byte or stop, or a space text of another length, fails a row.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "engine/language_scanners.h"
#include "engine/markup_writer.h"
#include "engine/stretch_plan.h"

namespace tintra {
namespace {

// The stops of the scanners' contexts besides CR (see source_scanner.cpp and cpp_scanner.cpp).
struct Context {
  const char* name;
  std::initializer_list<unsigned char> stops;
  bool words_stop;
};
constexpr Context kCppTopLevel{"C++ top level", {'"', kCppCommentLead}, true};
constexpr Context kAsmTopLevel{"assembly top level", {'"', kAsmCommentLead}, true};
constexpr Context kString{"string", {'"'}, false};
constexpr Context kLineComment{"line comment", {}, false};
constexpr Context kBlockComment{"block comment", {'/'}, false};

ConversionSettings Spaces(bool nbsp, bool tabs) {
  ConversionSettings settings;
  settings.m_nSpaceToNbsp = nbsp ? 1 : 0;
  settings.m_nTabToSpace = tabs ? 1 : 0;
  return settings;
}

struct FormCase {
  const char* settings_name;
  MarkupDialect dialect;
  ConversionSettings settings;
  Context context;
  // By scan path: shuffle, vector, scalar.
  const char* shuffle;
  const char* vector;
  const char* scalar;
};

const FormCase kCases[] = {
    // HTML by default rewrites "<", ">", "&", space (six bytes) and tab (too long for a slot):
    // seven bytes with CR and a string's quote, one below the vector form's eight.
    {"default", MarkupDialect::HTML, Spaces(true, true), kString, "shuffle-expand+dense",
     "vector+dense", "dense"},
    {"default", MarkupDialect::HTML, Spaces(true, true), kLineComment, "shuffle-expand+dense",
     "vector+dense", "dense"},
    {"default", MarkupDialect::HTML, Spaces(true, true), kBlockComment, "shuffle-expand+dense",
     "vector+dense", "dense"},
    {"default", MarkupDialect::HTML, Spaces(true, true), kCppTopLevel, "dense", "dense", "dense"},
    {"default", MarkupDialect::HTML, Spaces(true, true), kAsmTopLevel, "dense", "dense", "dense"},
    // Spaces copied: the eight-byte search takes the scalar part; a string's six special bytes
    // are exactly its six candidates.
    {"spaces kept", MarkupDialect::HTML, Spaces(false, true), kString, "shuffle-copy+sparse",
     "vector+sparse", "sparse"},
    {"spaces kept", MarkupDialect::HTML, Spaces(false, true), kLineComment, "shuffle-copy+sparse",
     "vector+sparse", "sparse"},
    {"spaces kept", MarkupDialect::HTML, Spaces(false, true), kBlockComment, "shuffle-copy+sparse",
     "vector+sparse", "sparse"},
    {"spaces and tabs kept", MarkupDialect::HTML, Spaces(false, false), kString,
     "shuffle-copy+sparse", "vector+sparse", "sparse"},
    {"tabs kept", MarkupDialect::HTML, Spaces(true, false), kString, "shuffle-expand+dense",
     "vector+dense", "dense"},
    // Bulletin boards rewrite "[" (too long for a slot) and tab only.
    {"default", MarkupDialect::UBB, Spaces(true, true), kString, "shuffle-copy+sparse",
     "vector+sparse", "sparse"},
    {"default", MarkupDialect::UBB, Spaces(true, true), kLineComment, "shuffle-copy+sparse",
     "vector+sparse", "sparse"},
    {"default", MarkupDialect::UBB, Spaces(true, true), kBlockComment, "shuffle-copy+sparse",
     "vector+sparse", "sparse"},
    {"default", MarkupDialect::UBB, Spaces(true, true), kCppTopLevel, "dense", "dense", "dense"},
    {"default", MarkupDialect::UBB, Spaces(true, true), kAsmTopLevel, "dense", "dense", "dense"},
};

std::string DialectName(MarkupDialect dialect) {
  switch (dialect) {
    case MarkupDialect::HTML:
      return "HTML";
    case MarkupDialect::UBB:
      return "UBB";
  }
  return "?";
}

TEST(LoopForms, EachContextOfEachDialectRunsItsPlannedForm) {
  for (const FormCase& c : kCases) {
    const MarkupWriter writer(c.dialect, c.settings, false, "");
    const StretchRules rules = writer.ContextRules(c.context.stops, c.context.words_stop);
    SCOPED_TRACE(DialectName(c.dialect) + ", " + c.settings_name + ", " + c.context.name);
    EXPECT_EQ(LoopFormName(PlanStretch(rules, ScanPath::Shuffle)), c.shuffle);
    if (HasVectorScan()) {
      EXPECT_EQ(LoopFormName(PlanStretch(rules, ScanPath::Vector)), c.vector);
    }
    EXPECT_EQ(LoopFormName(PlanStretch(rules, ScanPath::Scalar)), c.scalar);
  }
}

}  // namespace
}  // namespace tintra
