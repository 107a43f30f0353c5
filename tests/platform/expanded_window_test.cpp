// A large source's text read through a window made as it is read: byte for byte the copy's
// text, read in any order, by several threads' windows at once, and in the engine's markup.
#include "platform/expanded_window.h"

#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <new>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/colorizer.h"
#include "platform/source_text.h"

namespace tintra::platform {
namespace {

const std::size_t kPage = static_cast<std::size_t>(getpagesize());

// Chunks of one page, the fewest live ones and short pieces: every edge comes often.
const WindowLayout kTiny{0, kPage, 2, 128};
// Chunks of three pages, pieces of one step.
const WindowLayout kSmall{0, 3 * kPage, 3, 64};

std::string CopiedText(const std::string& bytes) {
  std::string copy;
  return std::string(PrepareMappedText(bytes, copy).text);
}

// `count` lines such as `int a12;`, each ended by `end`.
std::string Lines(std::size_t count, const std::string& end) {
  std::string lines;
  for (std::size_t i = 0; i < count; ++i) lines += "int a" + std::to_string(i) + ";" + end;
  return lines;
}

// `head`, letters, then `tail`, whose first byte lands at `offset` of the expanded text.
std::string At(const std::string& head, std::size_t offset, const std::string& tail) {
  const std::size_t made = CopiedText(head).size();
  return head + std::string(offset - made, 'a') + tail;
}

// Line ends, quotes, comment marks and GBK bytes (leads and trails, "[" and "\" as trails).
std::string RandomSource(unsigned seed, std::size_t size) {
  const char alphabet[] = {'a', ' ', '\r', '\n', '"', '/', '*', '\xB0', '\xA1', '\x81', '[', '\\'};
  std::mt19937 random(seed);
  std::string bytes;
  for (std::size_t i = 0; i < size; ++i) bytes += alphabet[random() % sizeof alphabet];
  return bytes;
}

struct WindowCase {
  const char* name;
  std::string bytes;
};

std::vector<WindowCase> Cases() {
  const std::string lines = Lines(300, "\n");
  return {
      {"LoneLf", Lines(600, "\n")},
      {"LoneCr", Lines(600, "\r")},
      {"MixedWithCrLf", Lines(200, "\n") + Lines(200, "\r\n") + Lines(200, "\r") +
                            Lines(100, "\r\r\n") + Lines(100, "\n\r")},
      {"CrLfAcrossAChunkEdge", At("x\n", kPage - 1, "\r\n" + lines)},
      // The CR ends a piece of 128 bytes, and the third chunk begins in the next piece.
      {"CrLfAcrossAPieceEdge", "x\n" + std::string(2 * kPage - 128 - 3, 'a') + "\r\n" + lines},
      {"ChunkBeginsBetweenTheCrMadeForAnLfAndIt", At("x\n", kPage - 1, "\n" + lines)},
      {"ChunkBeginsBetweenALoneCrAndTheLfMadeForIt", At("x\n", kPage - 1, "\rb" + lines)},
      {"EndsInALoneCr", lines + "\r"},
      {"EndsAtAChunkEdge", At("x\n", 2 * kPage - 2, "\n")},
      {"CutAtANul", lines + std::string(1, '\0') + lines},
      {"Utf8WithAByteOrderMark", "\xEF\xBB\xBF" + Lines(300, " // \xE4\xB8\xAD\n")},
      {"GbkAcrossAChunkEdge",
       At("// \xB0\xA1\n", kPage - 1, "\xB0\xA1 \x81[b] \x81\\\" \n" + lines)},
      {"Random1", RandomSource(1, 5 * kPage)},
      {"Random2", RandomSource(2, 7 * kPage + 13)},
      {"Random3", RandomSource(3, 3 * kPage + 1)},
  };
}

// The markup both ways, so that the engine's looks back and ahead go through the window.
std::string Markup(std::string_view text, TextEncoding encoding, MarkupDialect dialect) {
  static const SyntaxTables tables({"int", "return"}, {"NULL"}, {});
  const ColorizeOptions options{dialect, true, encoding, nullptr};
  return ColorizeCpp(text, ConversionSettings{}, options, tables);
}

// The window's bytes front to back, at random and back to front, against the copy's.
void ExpectSameBytesInAnyOrder(std::string_view window, const std::string& copy) {
  ASSERT_EQ(std::string(window), copy);
  std::mt19937 random(7);
  for (int i = 0; i < 3000 && !copy.empty(); ++i) {
    const std::size_t at = random() % copy.size();
    ASSERT_EQ(window[at], copy[at]) << at;
  }
  for (std::size_t at = copy.size(); at-- > 0;) ASSERT_EQ(window[at], copy[at]) << at;
  // Past the end the bytes are NUL, as after a string's.
  EXPECT_EQ(window.data()[window.size()], '\0');
}

TEST(ExpandedWindow, ReadsAsTheCopyInAnyOrderAndInTheMarkup) {
  for (const WindowLayout& layout : {kTiny, kSmall}) {
    for (const WindowCase& c : Cases()) {
      SCOPED_TRACE(std::string(c.name) + " chunk " + std::to_string(layout.chunk_bytes));
      std::string copy;
      const SourceText copied = PrepareMappedText(c.bytes, copy);
      PreparedStore store;
      const SourceText windowed =
          PrepareMappedText(c.bytes, store, {}, EncodingChoice::Auto, layout);
      ASSERT_NE(store.window, nullptr);
      EXPECT_TRUE(store.copy.empty());
      EXPECT_EQ(windowed.encoding, copied.encoding);
      ExpectSameBytesInAnyOrder(windowed.text, std::string(copied.text));
      for (MarkupDialect dialect : {MarkupDialect::HTML, MarkupDialect::UBB}) {
        EXPECT_EQ(Markup(windowed.text, windowed.encoding, dialect),
                  Markup(copied.text, copied.encoding, dialect));
      }
    }
  }
}

TEST(ExpandedWindow, OnlyLargeSourcesWithLoneLineEndsAreReadThroughAWindow) {
  struct Case {
    const char* name;
    std::string bytes;
    std::size_t from_size;
    bool windowed;
    bool in_place;  // the text is the source's own bytes
  };
  const std::string lf = Lines(100, "\n");
  const std::string crlf = Lines(100, "\r\n");
  const Case cases[] = {
      {"LargeEnough", lf, lf.size(), true, false},
      {"OneByteShort", lf, lf.size() + 1, false, false},
      {"NoLoneLineEnd", crlf, 0, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WindowLayout layout = kTiny;
    layout.from_size = c.from_size;
    PreparedStore store;
    const SourceText text = PrepareMappedText(c.bytes, store, {}, EncodingChoice::Auto, layout);
    EXPECT_EQ(store.window != nullptr, c.windowed);
    EXPECT_EQ(text.text.data() == c.bytes.data(), c.in_place);
    EXPECT_EQ(text.text, CopiedText(c.bytes));
  }
}

// Where no window can be made (here: every slot is taken) the text is copied, as it was before
// there were windows.
TEST(ExpandedWindow, WithoutAWindowTheTextIsCopied) {
  const std::string bytes = Lines(100, "\n");
  std::vector<PreparedStore> stores(300);
  std::size_t windows = 0;
  for (PreparedStore& store : stores) {
    const SourceText text = PrepareMappedText(bytes, store, {}, EncodingChoice::Auto, kTiny);
    windows += store.window != nullptr;
    const bool copied = !store.copy.empty() && text.text.data() == store.copy.data();
    ASSERT_NE(store.window != nullptr, copied);
    ASSERT_EQ(text.text, CopiedText(bytes));
  }
  EXPECT_GT(windows, 0u);
  EXPECT_LT(windows, stores.size());
}

// However much is read, only the live chunks hold memory.
TEST(ExpandedWindow, HoldsOnlyItsLiveChunksInMemory) {
  const std::string bytes = Lines(20000, "\n");
  PreparedStore store;
  const WindowLayout layout{0, kPage, 3, 128};
  const SourceText text = PrepareMappedText(bytes, store, {}, EncodingChoice::Auto, layout);
  ASSERT_NE(store.window, nullptr);
  ASSERT_GT(text.text.size(), 20 * kPage);
  ExpectSameBytesInAnyOrder(text.text, CopiedText(bytes));
  const std::size_t pages = (text.text.size() + kPage - 1) / kPage;
  std::vector<unsigned char> resident(pages);
  ASSERT_EQ(mincore(const_cast<char*>(text.text.data()), pages * kPage, resident.data()), 0);
  std::size_t held = 0;
  for (unsigned char page : resident) held += page & 1;
  EXPECT_GE(held, 1u);
  EXPECT_LE(held, layout.live_chunks);
}

TEST(ExpandedWindow, WindowsOfSeveralThreadsAtOnceReadAsTheirCopies) {
  std::vector<std::thread> readers;
  std::vector<std::string> faults(6);
  for (unsigned i = 0; i < faults.size(); ++i) {
    readers.emplace_back([i, &faults] {
      const std::string bytes = RandomSource(100 + i, 40 * kPage);
      const std::string copy = CopiedText(bytes);
      PreparedStore store;
      const std::string_view text =
          PrepareMappedText(bytes, store, {}, EncodingChoice::Auto, kTiny).text;
      if (store.window == nullptr) faults[i] = "no window";
      std::mt19937 random(i);
      for (int read = 0; read < 3000 && faults[i].empty(); ++read) {
        const std::size_t at = random() % copy.size();
        if (text[at] != copy[at]) faults[i] = "byte " + std::to_string(at);
      }
      if (faults[i].empty() && text != copy) faults[i] = "the whole text";
    });
  }
  for (std::thread& reader : readers) reader.join();
  for (const std::string& fault : faults) EXPECT_EQ(fault, "");
}

// A fault the window did not cause ends the process as it would have without it.
TEST(ExpandedWindowDeathTest, AFaultOutsideEveryWindowStillEndsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto fault_with_a_window_open = [] {
    const std::string bytes = Lines(100, "\n");
    PreparedStore store;
    const SourceText text = PrepareMappedText(bytes, store, {}, EncodingChoice::Auto, kTiny);
    if (text.text[0] != 'i' || store.window == nullptr) _exit(3);
    // A page of the process's own that no one may read.
    void* page = mmap(nullptr, kPage, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (page == MAP_FAILED) _exit(4);
    static_cast<void>(*static_cast<volatile const char*>(page));
    _exit(5);
  };
#if defined(__SANITIZE_ADDRESS__)
  EXPECT_DEATH(fault_with_a_window_open(), "SEGV");
#else
  EXPECT_EXIT(fault_with_a_window_open(), ::testing::KilledBySignal(SIGSEGV), "");
#endif
}

// The process's private writable memory so far (VmData), which RLIMIT_DATA bounds.
std::size_t DataBytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmData:", 0) == 0) return std::stoul(line.substr(7)) * 1024;
  }
  return 0;
}

// Under a data limit (ulimit -d) with room for fewer chunks than live at once, the chunks cannot
// all be made writable: the text is then copied, or refused for lack of memory, but never read
// into a fault the window cannot mend.
TEST(ExpandedWindowDeathTest, ADataLimitBelowTheLiveChunksMeansACopyNotACrash) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's allocator keeps memory of its own beside the limit";
#endif
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto read_under_the_limit = [] {
    const std::string bytes = Lines(100000, "\n");
    const std::string copy = CopiedText(bytes);
    const WindowLayout layout{0, 64 * kPage, 4, 128};
    PreparedStore store;
    const rlimit limit{DataBytes() + 96 * kPage, RLIM_INFINITY};
    if (setrlimit(RLIMIT_DATA, &limit) != 0) _exit(3);
    try {
      const SourceText text = PrepareMappedText(bytes, store, {}, EncodingChoice::Auto, layout);
      _exit(text.text == copy ? 0 : 4);
    } catch (const std::bad_alloc&) {
      _exit(0);
    }
  };
  EXPECT_EXIT(read_under_the_limit(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace tintra::platform
