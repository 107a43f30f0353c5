// The keyword, macro and register lists of one syntax file, and the lookup of a word in them.
//
// The lists keep every entry exactly as read, in file order, duplicates included, as views into
// one buffer the tables share (a syntax file's bytes are read once and never copied word by
// word). Lookup folds
// ASCII letter case and answers with the first list (keyword, macro, register) that holds the
// word. An index is built when the lists are set, so a lookup never scans the lists; an entry
// holding a byte that cannot occur in a word never matches.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/swar.h"
#include "engine/word_bytes.h"

namespace tintra {

enum class WordClass : std::uint8_t { None, Keyword, Macro, Register };

// Setting bit 5 of every byte folds A-Z onto a-z and keeps all other word bytes apart (and
// non-zero), so words are compared and hashed eight folded bytes at a time.
inline constexpr std::uint64_t kFoldedCase = 0x2020202020202020ULL;

// The hash of a word from its folded eight-byte chunks (zero beyond its end). A word of at most
// eight bytes is hashed from its head alone; a longer one starts from its head, mixes in every
// further chunk and ends with its length. The index and the lookups of the scanners all hash
// through these, so they agree.
inline constexpr std::uint64_t kHashMultiplier = 0x9E3779B97F4A7C15ULL;

inline std::uint64_t StartHash(std::uint64_t head) {
  return head * kHashMultiplier;
}
inline std::uint64_t HashOfHead(std::uint64_t head) {
  const std::uint64_t hash = StartHash(head);
  return hash ^ (hash >> 32);
}
inline std::uint64_t MixChunk(std::uint64_t hash, std::uint64_t chunk) {
  hash = (hash ^ chunk) * kHashMultiplier;
  return hash ^ (hash >> 29);
}
inline std::uint64_t FinishLongHash(std::uint64_t hash, std::size_t length) {
  hash ^= length;
  return hash ^ (hash >> 32);
}

// One list's entries in file order: views into the bytes the tables own.
class WordList {
 public:
  using value_type = std::string_view;
  using iterator = std::vector<std::string_view>::const_iterator;
  using const_iterator = iterator;

  WordList() = default;
  explicit WordList(std::vector<std::string_view> entries) : entries_(std::move(entries)) {}

  iterator begin() const { return entries_.begin(); }
  iterator end() const { return entries_.end(); }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  std::string_view operator[](std::size_t i) const { return entries_[i]; }
  std::string_view front() const { return entries_.front(); }
  std::string_view back() const { return entries_.back(); }

  friend bool operator==(const WordList& a, const WordList& b) { return a.entries_ == b.entries_; }
  friend bool operator==(const WordList& a, const std::vector<std::string>& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
  }

 private:
  std::vector<std::string_view> entries_;
};

// A word found in the source: how long it is and what it is.
struct WordMatch {
  std::size_t length;
  WordClass word_class;
};

class SyntaxTables {
 public:
  SyntaxTables() = default;
  SyntaxTables(const std::vector<std::string>& keywords, const std::vector<std::string>& macros,
               const std::vector<std::string>& registers);
  // Lists whose entries are views into `bytes`, which the tables keep. With `word_bytes`, as
  // IndexWordsOf.
  SyntaxTables(std::shared_ptr<const std::string> bytes, std::vector<std::string_view> keywords,
               std::vector<std::string_view> macros, std::vector<std::string_view> registers,
               const std::array<bool, 256>* word_bytes = nullptr);

  // A copy shares the bytes and the index; a move leaves the source empty, never pointing into
  // an index it no longer keeps.
  SyntaxTables(const SyntaxTables&) = default;
  SyntaxTables& operator=(const SyntaxTables&) = default;
  SyntaxTables(SyntaxTables&& other) noexcept { *this = std::move(other); }
  SyntaxTables& operator=(SyntaxTables&& other) noexcept;

  const WordList& Keywords() const { return keywords_; }
  const WordList& Macros() const { return macros_; }
  const WordList& Registers() const { return registers_; }
  bool Empty() const { return keywords_.empty() && macros_.empty() && registers_.empty(); }

  void Clear();

  // Indexes again the entries made of the bytes `word_bytes` marks, for a language whose words
  // are made of other bytes than the built-in rule's (printable ASCII only).
  void IndexWordsOf(const std::array<bool, 256>& word_bytes);

  // `word` is a non-empty run of bytes for which IsWordChar holds.
  WordClass ClassifyWord(std::string_view word) const { return ClassifyWord(word, word.size()); }
  // The same, for a scanner that knows `readable` bytes from word.data() on may be read
  // (at least word.size()): the word is then loaded eight bytes at a time.
  WordClass ClassifyWord(std::string_view word, std::size_t readable) const {
    if (slots_ == 0 || (length_bits_ & LengthBit(word.size())) == 0) return WordClass::None;
    if (word.size() <= 8 && readable >= 8) return ClassifyShort(word.data(), word.size());
    return Probe(word, readable);
  }

  // A word of one to eight bytes given as its bytes with bit 5 of each set (kFoldedCase) and
  // zero beyond its end, as a scanner with its own word bytes has loaded it; eight bytes from
  // `word` on may be read.
  WordClass ClassifyFoldedHead(std::uint64_t head, const char* word, std::size_t length) const {
    if ((length_bits_ & LengthBit(length)) == 0) return WordClass::None;
    return ClassifyHead(head, word, length);
  }
  // A word of nine to fifteen bytes, folded the same way: its first eight bytes and the rest.
  WordClass ClassifyFoldedLong(std::uint64_t head, std::uint64_t second, std::size_t length) const {
    if ((length_bits_ & LengthBit(length)) == 0) return WordClass::None;
    return ClassifyFoldedPair(head, second, length);
  }

  // The word that starts at `at` (a byte for which IsWordChar holds, before `end`): its end and
  // its class in one pass. A word shorter than eight bytes, the usual case, is found, folded and
  // hashed from one eight-byte load.
  WordMatch MatchWord(const char* at, const char* end) const {
    if constexpr (std::endian::native == std::endian::little) {
      if (end - at >= 8) {
        std::uint64_t bytes;
        std::memcpy(&bytes, at, 8);
        const std::uint64_t others = ~WordByteMask(bytes) & swar::kHigh;
        if (others != 0) {
          const auto length = static_cast<std::size_t>(std::countr_zero(others)) / 8;
          if ((length_bits_ & LengthBit(length)) == 0) return {length, WordClass::None};
          const std::uint64_t kept = ~std::uint64_t{0} >> (64 - 8 * length);
          return {length, ClassifyHead((bytes | kFoldedCase) & kept, at, length)};
        }
        if (end - at >= 16) return MatchLongWord(at, end, bytes | kFoldedCase);
      }
    }
    const std::size_t length = WordLength(at, end);
    const auto readable = static_cast<std::size_t>(end - at);
    return {length, ClassifyWord(std::string_view(at, length), readable)};
  }

 private:
  static std::uint64_t LengthBit(std::size_t length) {
    return std::uint64_t{1} << (length < 63 ? length : 63);
  }
  // The first slot of the pair where the probe for `hash` starts.
  std::size_t FirstSlot(std::uint64_t hash) const {
    return static_cast<std::size_t>((hash * 0xD6E8FEB86659FD93ULL) >> shift_) & ~std::size_t{1};
  }
  // A word of at most eight bytes by its folded bytes: the two slots of its pair settle almost
  // every lookup without a branch on what they hold.
  WordClass ClassifyHead(std::uint64_t head, const char* word, std::size_t length) const {
    const std::size_t first = FirstSlot(HashOfHead(head));
    const std::uint64_t head0 = heads_[first];
    const std::uint64_t head1 = heads_[first + 1];
    const WordClass class0 = head0 == head ? short_classes_[first] : WordClass::None;
    const WordClass class1 = head1 == head ? short_classes_[first + 1] : WordClass::None;
    const WordClass found = class0 != WordClass::None ? class0 : class1;
    // Neither neighbour holds the word and neither is empty: the probe goes on beyond the pair.
    if (found == WordClass::None && head0 != 0 && head1 != 0) {
      return Probe(std::string_view(word, length), 8);
    }
    return found;
  }
  // A word whose first eight bytes, folded as `head`, are all word bytes; 16 may be read. One of
  // 9 to 15 bytes is folded and hashed from the next load, as Probe would.
  WordMatch MatchLongWord(const char* at, const char* end, std::uint64_t head) const {
    std::uint64_t bytes;
    std::memcpy(&bytes, at + 8, 8);
    const std::uint64_t others = ~WordByteMask(bytes) & swar::kHigh;
    const auto length = 8 + static_cast<std::size_t>(std::countr_zero(others)) / 8;
    if (others == 0 || length == 8) {
      const std::size_t full = length == 8 ? 8 : WordLength(at, end);
      return {full, ClassifyWord(std::string_view(at, full), static_cast<std::size_t>(end - at))};
    }
    if ((length_bits_ & LengthBit(length)) == 0) return {length, WordClass::None};
    const std::uint64_t kept = ~std::uint64_t{0} >> (64 - 8 * (length - 8));
    return {length, ClassifyFoldedPair(head, (bytes | kFoldedCase) & kept, length)};
  }
  // The probe for a word of nine to fifteen bytes by its two folded chunks.
  WordClass ClassifyFoldedPair(std::uint64_t head, std::uint64_t second, std::size_t length) const {
    const std::uint64_t hash = FinishLongHash(MixChunk(StartHash(head), second), length);
    const std::size_t mask = slots_ - 1;
    for (std::size_t i = FirstSlot(hash);; i = (i + 1) & mask) {
      if (heads_[i] == 0) return WordClass::None;
      const Entry& entry = entries_[i];
      if (heads_[i] == head && entry.length == length && rest_[entry.rest] == second) {
        return entry.word_class;
      }
    }
  }
  void BuildIndex(const std::array<bool, 256>* word_bytes = nullptr);
  WordClass Probe(std::string_view word, std::size_t readable) const;
  // The probe of a word already folded into `head` and `hash`: the class of the entry equal to
  // it (None when there is none), and in `empty` the empty slot where the probe ended.
  WordClass ProbeFolded(std::string_view word, std::uint64_t head, std::uint64_t hash,
                        std::size_t readable, std::size_t* empty) const;
  // A word of at most eight bytes, with eight readable: folded into its head, then as
  // ClassifyHead.
  WordClass ClassifyShort(const char* word, std::size_t length) const;

  // The bytes the lists view; shared by copies, since neither changes once read.
  std::shared_ptr<const std::string> bytes_;
  WordList keywords_;
  WordList macros_;
  WordList registers_;
  // A case-folded open-addressing hash of every entry that can match a word; the first list
  // holding a word owns its slot, so a lookup is one probe sequence, never a scan of the lists.
  // The probe walks `heads_` alone (the first eight folded bytes, 0 for an empty slot), which
  // settles most lookups; the rest of an entry is compared only when its head matches. Probes
  // start at the first slot of a pair, so one look at two neighbours usually decides.
  // Twelve bytes: a syntax file is read up to a limit far below 4 GB, so lengths and offsets
  // fit 32 bits, and the index stays small.
  struct Entry {
    std::uint32_t length = 0;
    std::uint32_t rest = 0;  // index into rest_ of the folded chunks after the first
    WordClass word_class = WordClass::None;
  };
  // `readable` bytes from entry.data() on may be read (at least entry.size()).
  void Insert(std::string_view entry, WordClass word_class, std::size_t readable);

  // The index lives in one allocation, shared by copies (it never changes once built): the
  // heads, the rest chunks, the entries and the short classes, one after the other. Only the
  // heads are zeroed; an entry and a short class are read only in a slot whose head is set, and
  // every set slot writes both.
  std::shared_ptr<void> index_;
  std::uint64_t* heads_ = nullptr;
  // Per slot: the class of an entry of at most eight bytes (whose head is the whole entry), else
  // None.
  WordClass* short_classes_ = nullptr;
  Entry* entries_ = nullptr;
  std::uint64_t* rest_ = nullptr;
  std::size_t rest_size_ = 0;
  std::size_t slots_ = 0;
  unsigned shift_ = 64;  // 64 minus the number of index bits
  // Bit n set: some indexed word has length n (63 stands for every length from 63 on), a cheap
  // refusal for the many source words no list holds.
  std::uint64_t length_bits_ = 0;
};

}  // namespace tintra
