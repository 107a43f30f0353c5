#include "engine/syntax_tables.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <new>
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

SyntaxTables::SyntaxTables(const std::vector<std::string>& keywords,
                           const std::vector<std::string>& macros,
                           const std::vector<std::string>& registers) {
  const std::vector<std::string>* lists[] = {&keywords, &macros, &registers};
  auto bytes = std::make_shared<std::string>();
  for (const auto* list : lists) {
    for (const std::string& entry : *list) *bytes += entry;
  }
  std::vector<std::string_view> views[3];
  std::size_t at = 0;
  for (std::size_t i = 0; i < 3; ++i) {
    views[i].reserve(lists[i]->size());
    for (const std::string& entry : *lists[i]) {
      views[i].emplace_back(bytes->data() + at, entry.size());
      at += entry.size();
    }
  }
  bytes_ = std::move(bytes);
  keywords_ = WordList(std::move(views[0]));
  macros_ = WordList(std::move(views[1]));
  registers_ = WordList(std::move(views[2]));
  BuildIndex();
}

SyntaxTables::SyntaxTables(std::shared_ptr<const std::string> bytes,
                           std::vector<std::string_view> keywords,
                           std::vector<std::string_view> macros,
                           std::vector<std::string_view> registers,
                           const std::array<bool, 256>* word_bytes)
    : bytes_(std::move(bytes)),
      keywords_(std::move(keywords)),
      macros_(std::move(macros)),
      registers_(std::move(registers)) {
  BuildIndex(word_bytes);
}

SyntaxTables& SyntaxTables::operator=(SyntaxTables&& other) noexcept {
  if (this == &other) return *this;
  bytes_ = std::move(other.bytes_);
  keywords_ = std::exchange(other.keywords_, WordList());
  macros_ = std::exchange(other.macros_, WordList());
  registers_ = std::exchange(other.registers_, WordList());
  index_ = std::move(other.index_);
  heads_ = std::exchange(other.heads_, nullptr);
  short_classes_ = std::exchange(other.short_classes_, nullptr);
  entries_ = std::exchange(other.entries_, nullptr);
  rest_ = std::exchange(other.rest_, nullptr);
  rest_size_ = std::exchange(other.rest_size_, 0);
  slots_ = std::exchange(other.slots_, 0);
  shift_ = std::exchange(other.shift_, 64u);
  length_bits_ = std::exchange(other.length_bits_, 0);
  return *this;
}

void SyntaxTables::Clear() {
  *this = SyntaxTables();
}

void SyntaxTables::IndexWordsOf(const std::array<bool, 256>& word_bytes) {
  BuildIndex(&word_bytes);
}

void SyntaxTables::BuildIndex(const std::array<bool, 256>* word_bytes) {
  const WordList* lists[] = {&keywords_, &macros_, &registers_};
  // Every entry counts towards the size, also one that can never match: sizing by the entries
  // that can would cost a second look at every byte of every list, and nearly all can.
  std::size_t indexable = 0;
  std::size_t rest_bound = 0;
  for (const WordList* list : lists) {
    indexable += list->size();
    for (std::string_view entry : *list) {
      if (entry.size() > 8) rest_bound += (entry.size() - 1) / 8;
    }
  }
  index_.reset();
  heads_ = nullptr;
  short_classes_ = nullptr;
  entries_ = nullptr;
  rest_ = nullptr;
  rest_size_ = 0;
  slots_ = 0;
  shift_ = 64;
  length_bits_ = 0;
  if (indexable == 0) return;
  // At most a quarter full, so that a word no list holds almost always meets an empty slot in
  // its pair.
  const std::size_t slots = std::bit_ceil(indexable * 4);
  // Heads and rest chunks are eight bytes, entries four-byte aligned, classes one byte: in this
  // order every part starts aligned.
  const std::size_t bytes = (slots + rest_bound) * sizeof(std::uint64_t) + slots * sizeof(Entry) +
                            slots * sizeof(WordClass);
  // Storage from operator new holds objects of these implicit-lifetime types as they are
  // written.
  index_ = std::shared_ptr<void>(::operator new(bytes), [](void* p) { ::operator delete(p); });
  auto* base = static_cast<unsigned char*>(index_.get());
  heads_ = reinterpret_cast<std::uint64_t*>(base);
  rest_ = heads_ + slots;
  entries_ = reinterpret_cast<Entry*>(rest_ + rest_bound);
  short_classes_ = reinterpret_cast<WordClass*>(entries_ + slots);
  std::memset(heads_, 0, slots * sizeof(std::uint64_t));
  slots_ = slots;
  shift_ = 64 - static_cast<unsigned>(std::countr_zero(slots));
  // Lists in lookup order: a word already indexed keeps the class of the earlier list.
  // Every entry lies in the one buffer, so the bytes up to its end may be read: a short entry
  // is folded from one eight-byte load.
  const char* bytes_end = bytes_->data() + bytes_->size();
  const WordClass classes[] = {WordClass::Keyword, WordClass::Macro, WordClass::Register};
  for (std::size_t l = 0; l < 3; ++l) {
    for (std::string_view entry : *lists[l]) {
      if (word_bytes ? CanMatchAWordOf(entry, *word_bytes) : CanMatchAWord(entry)) {
        Insert(entry, classes[l], static_cast<std::size_t>(bytes_end - entry.data()));
      }
    }
  }
}

void SyntaxTables::Insert(std::string_view entry, WordClass word_class, std::size_t readable) {
  const FoldedWord folded = Fold(entry, readable);
  std::size_t i = 0;
  // An earlier equal entry decides; otherwise the probe ended at the slot for this one.
  if (ProbeFolded(entry, folded.head, folded.hash, readable, &i) != WordClass::None) return;
  heads_[i] = folded.head;
  short_classes_[i] = entry.size() <= 8 ? word_class : WordClass::None;
  entries_[i] = Entry{static_cast<std::uint32_t>(entry.size()),
                      static_cast<std::uint32_t>(rest_size_), word_class};
  for (std::size_t at = 8; at < entry.size(); at += 8) {
    rest_[rest_size_++] = FoldedChunk(entry.data() + at, entry.size() - at, readable - at >= 8);
  }
  length_bits_ |= LengthBit(entry.size());
}

WordClass SyntaxTables::ClassifyShort(const char* word, std::size_t length) const {
  return ClassifyHead(FoldedChunk(word, length, true), word, length);
}

WordClass SyntaxTables::Probe(std::string_view word, std::size_t readable) const {
  if (slots_ == 0) return WordClass::None;
  const FoldedWord folded = Fold(word, readable);
  std::size_t empty = 0;
  return ProbeFolded(word, folded.head, folded.hash, readable, &empty);
}

WordClass SyntaxTables::ProbeFolded(std::string_view word, std::uint64_t head, std::uint64_t hash,
                                    std::size_t readable, std::size_t* empty) const {
  const std::size_t mask = slots_ - 1;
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
