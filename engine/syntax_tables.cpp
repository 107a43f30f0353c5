#include "engine/syntax_tables.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "engine/word_bytes.h"

namespace tintra {
namespace {

std::uint64_t FoldedChunk(const char* bytes, std::size_t count, bool may_read_eight) {
  std::uint64_t chunk = 0;
  if (count >= 8) {
    std::memcpy(&chunk, bytes, 8);
    return chunk | kFoldedCase;
  }
  if (std::endian::native == std::endian::little && may_read_eight) {
    std::memcpy(&chunk, bytes, 8);
    const std::uint64_t kept = ~std::uint64_t{0} >> (64 - 8 * count);
    return (chunk | kFoldedCase) & kept;
  }
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint64_t folded = static_cast<unsigned char>(bytes[i]) | 0x20u;
    if constexpr (std::endian::native == std::endian::little) {
      chunk |= folded << (8 * i);
    } else {
      chunk |= folded << (56 - 8 * i);
    }
  }
  return chunk;
}

// The word as its folded chunks: the head, and the hash over all of them and the length.
struct FoldedWord {
  std::uint64_t head;
  std::uint64_t hash;
};

FoldedWord Fold(std::string_view word, std::size_t readable) {
  const std::uint64_t head = FoldedChunk(word.data(), word.size(), readable >= 8);
  if (word.size() <= 8) return {head, HashOfHead(head)};
  std::uint64_t hash = StartHash(head);
  for (std::size_t at = 8; at < word.size(); at += 8) {
    hash = MixChunk(hash, FoldedChunk(word.data() + at, word.size() - at, readable - at >= 8));
  }
  return {head, FinishLongHash(hash, word.size())};
}

bool CanMatchAWord(std::string_view entry) {
  return !entry.empty() && std::all_of(entry.begin(), entry.end(), [](char c) {
    return kWordByteTable[static_cast<unsigned char>(c)];
  });
}

// The same for a language whose words are made of `word_bytes` (printable ASCII only).
bool CanMatchAWordOf(std::string_view entry, const std::array<bool, 256>& word_bytes) {
  return !entry.empty() && std::all_of(entry.begin(), entry.end(), [&word_bytes](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return word_bytes[byte] && byte > ' ' && byte < 0x7F;
  });
}

}  // namespace

SyntaxTables::SyntaxTables(std::vector<std::string> keywords, std::vector<std::string> macros,
                           std::vector<std::string> registers)
    : keywords_(std::move(keywords)), macros_(std::move(macros)), registers_(std::move(registers)) {
  BuildIndex();
}

void SyntaxTables::Clear() {
  *this = SyntaxTables();
}

void SyntaxTables::IndexWordsOf(const std::array<bool, 256>& word_bytes) {
  BuildIndex(&word_bytes);
}

void SyntaxTables::BuildIndex(const std::array<bool, 256>* word_bytes) {
  // Every entry counts towards the size, also one that can never match: sizing by the entries
  // that can would cost a second look at every byte of every list, and nearly all can.
  const std::size_t indexable = keywords_.size() + macros_.size() + registers_.size();
  heads_.clear();
  short_classes_.clear();
  entries_.clear();
  rest_.clear();
  length_bits_ = 0;
  if (indexable == 0) return;
  // At most a quarter full, so that a word no list holds almost always meets an empty slot in
  // its pair.
  const std::size_t slots = std::bit_ceil(indexable * 4);
  heads_.assign(slots, 0);
  short_classes_.assign(slots, WordClass::None);
  entries_.assign(slots, Entry{});
  shift_ = 64 - static_cast<unsigned>(std::countr_zero(slots));
  // Lists in lookup order: a word already indexed keeps the class of the earlier list.
  const std::pair<const std::vector<std::string>*, WordClass> lists[] = {
      {&keywords_, WordClass::Keyword},
      {&macros_, WordClass::Macro},
      {&registers_, WordClass::Register}};
  for (const auto& [list, word_class] : lists) {
    for (const std::string& entry : *list) {
      if (word_bytes ? CanMatchAWordOf(entry, *word_bytes) : CanMatchAWord(entry)) {
        Insert(entry, word_class);
      }
    }
  }
}

void SyntaxTables::Insert(std::string_view entry, WordClass word_class) {
  const FoldedWord folded = Fold(entry, entry.size());
  std::size_t i = 0;
  // An earlier equal entry decides; otherwise the probe ended at the slot for this one.
  if (ProbeFolded(entry, folded.head, folded.hash, entry.size(), &i) != WordClass::None) return;
  heads_[i] = folded.head;
  if (entry.size() <= 8) short_classes_[i] = word_class;
  entries_[i] = Entry{static_cast<std::uint32_t>(entry.size()),
                      static_cast<std::uint32_t>(rest_.size()), word_class};
  for (std::size_t at = 8; at < entry.size(); at += 8) {
    rest_.push_back(FoldedChunk(entry.data() + at, entry.size() - at, false));
  }
  length_bits_ |= LengthBit(entry.size());
}

WordClass SyntaxTables::ClassifyShort(const char* word, std::size_t length) const {
  return ClassifyHead(FoldedChunk(word, length, true), word, length);
}

WordClass SyntaxTables::Probe(std::string_view word, std::size_t readable) const {
  if (heads_.empty()) return WordClass::None;
  const FoldedWord folded = Fold(word, readable);
  std::size_t empty = 0;
  return ProbeFolded(word, folded.head, folded.hash, readable, &empty);
}

WordClass SyntaxTables::ProbeFolded(std::string_view word, std::uint64_t head, std::uint64_t hash,
                                    std::size_t readable, std::size_t* empty) const {
  const std::size_t mask = heads_.size() - 1;
  for (std::size_t i = FirstSlot(hash);; i = (i + 1) & mask) {
    if (heads_[i] == 0) {
      *empty = i;
      return WordClass::None;
    }
    if (heads_[i] != head || entries_[i].length != word.size()) continue;
    const Entry& entry = entries_[i];
    bool equal = true;
    for (std::size_t at = 8, k = entry.rest; equal && at < word.size(); at += 8, ++k) {
      equal = rest_[k] == FoldedChunk(word.data() + at, word.size() - at, readable - at >= 8);
    }
    if (equal) return entry.word_class;
  }
}

}  // namespace tintra
