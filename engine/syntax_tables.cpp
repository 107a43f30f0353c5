#include "engine/syntax_tables.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "engine/word_bytes.h"

namespace tintra {
namespace {

constexpr std::uint64_t kCaseBits = 0x2020202020202020ULL;

constexpr unsigned char FoldAscii(unsigned char byte) {
  return (byte >= 'A' && byte <= 'Z') ? static_cast<unsigned char>(byte + 32) : byte;
}

std::uint64_t LoadChunk(const char* bytes, std::size_t count) {
  std::uint64_t chunk = 0;
  std::memcpy(&chunk, bytes, count);
  return chunk;
}

std::uint64_t MixChunk(std::uint64_t hash, std::uint64_t chunk) {
  hash = (hash ^ chunk) * 0x9E3779B97F4A7C15ULL;
  return hash ^ (hash >> 29);
}

// Setting bit 5 of every byte folds A-Z onto a-z and keeps all other word bytes apart, so words
// can be hashed eight bytes at a time; the byte-wise comparison after a hit stays exact.
std::uint64_t HashFolded(std::string_view word) {
  std::uint64_t hash = 0xCBF29CE484222325ULL ^ word.size();
  std::size_t i = 0;
  for (; i + 8 <= word.size(); i += 8)
    hash = MixChunk(hash, LoadChunk(word.data() + i, 8) | kCaseBits);
  if (i < word.size())
    hash = MixChunk(hash, LoadChunk(word.data() + i, word.size() - i) | kCaseBits);
  hash *= 0xFF51AFD7ED558CCDULL;
  return hash ^ (hash >> 33);
}

bool CanMatchAWord(std::string_view entry) {
  return !entry.empty() && std::all_of(entry.begin(), entry.end(), [](char c) {
    return IsWordChar(static_cast<unsigned char>(c));
  });
}

// `folded` holds the entry folded to lower case and is at least as long as `word`.
bool EqualsFolded(std::string_view word, const char* folded) {
  for (std::size_t k = 0; k < word.size(); ++k) {
    if (FoldAscii(static_cast<unsigned char>(word[k])) != static_cast<unsigned char>(folded[k])) {
      return false;
    }
  }
  return true;
}

std::uint64_t LengthBit(std::size_t length) {
  return std::uint64_t{1} << std::min<std::size_t>(length, 63);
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

void SyntaxTables::BuildIndex() {
  std::size_t indexable = 0;
  for (const auto* list : {&keywords_, &macros_, &registers_}) {
    indexable += std::count_if(list->begin(), list->end(), CanMatchAWord);
  }
  slots_.clear();
  folded_words_.clear();
  length_bits_ = 0;
  if (indexable == 0) return;
  // At most a quarter full, so that a word no list holds usually meets an empty slot at once.
  slots_.resize(std::bit_ceil(indexable * 4));
  // Lists in lookup order: a word already indexed keeps the class of the earlier list.
  const std::pair<const std::vector<std::string>*, WordClass> lists[] = {
      {&keywords_, WordClass::Keyword},
      {&macros_, WordClass::Macro},
      {&registers_, WordClass::Register}};
  for (const auto& [list, word_class] : lists) {
    for (const std::string& entry : *list) {
      if (CanMatchAWord(entry)) Insert(entry, word_class);
    }
  }
}

void SyntaxTables::Insert(std::string_view entry, WordClass word_class) {
  const std::uint64_t hash = HashFolded(entry);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    Slot& slot = slots_[i];
    if (slot.length == 0) {
      slot = Slot{hash, folded_words_.size(), entry.size(), word_class};
      for (char c : entry)
        folded_words_.push_back(static_cast<char>(FoldAscii(static_cast<unsigned char>(c))));
      length_bits_ |= LengthBit(entry.size());
      return;
    }
    if (slot.hash == hash && slot.length == entry.size() &&
        EqualsFolded(entry, folded_words_.data() + slot.offset)) {
      return;  // an equal entry of the same or an earlier list already decides
    }
  }
}

WordClass SyntaxTables::ClassifyWord(std::string_view word) const {
  if (slots_.empty() || (length_bits_ & LengthBit(word.size())) == 0) return WordClass::None;
  const std::uint64_t hash = HashFolded(word);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& slot = slots_[i];
    if (slot.length == 0) return WordClass::None;
    if (slot.hash == hash && slot.length == word.size() &&
        EqualsFolded(word, folded_words_.data() + slot.offset)) {
      return slot.word_class;
    }
  }
}

}  // namespace tintra
