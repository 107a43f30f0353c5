// Sources as the command line holds them: regular files mapped (and prepared without changing
// the mapping), everything else read, and a mapped file that shrinks while it is held.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/colorizer.h"
#include "platform/source_file.h"
#include "tests/platform/temp_folder.h"

namespace tintra::platform {
namespace {

using testing::TempFolder;

TEST(SourceFile, RegularFilesAreMappedAndPreparedLikeReadOnes) {
  TempFolder folder;
  struct Case {
    const char* name;
    std::string bytes;
    std::string text;
    TextEncoding encoding;
    bool mapped = false;  // only files of more than 64 KiB are
  };
  const std::string long_lines(70000, 'a');
  const Case cases[] = {
      {"crlf.c", "int a;\r\nint b;\r\n", "int a;\r\nint b;\r\n", TextEncoding::CodePage},
      {"lf.c", "int a;\nint b;\n", "int a;\r\nint b;\r\n", TextEncoding::CodePage},
      {"bom.c", "\xEF\xBB\xBF// \xE4\xB8\xAD\n", "// \xE4\xB8\xAD\r\n", TextEncoding::Utf8},
      {"nul.c", std::string("ab\0cd\n", 6), "ab", TextEncoding::CodePage},
      {"long.c", long_lines + "\n", long_lines + "\r\n", TextEncoding::CodePage, true},
      {"long_crlf.c", long_lines + "\r\n", long_lines + "\r\n", TextEncoding::CodePage, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.Write(c.name, c.bytes);
    SourceFile source;
    ASSERT_EQ(source.Open(path, 1 << 20), std::nullopt);
    // A short file is read rather than mapped, and prepared the same way.
    EXPECT_EQ(source.Mapped(), c.mapped);
    const SourceText text = source.Prepare();
    EXPECT_EQ(text.text, c.text);
    EXPECT_EQ(text.encoding, c.encoding);
    EXPECT_FALSE(source.Shrank());
    // The file itself is never changed.
    std::string again;
    ASSERT_EQ(ReadWholeFile(path, again), std::nullopt);
    EXPECT_EQ(again, c.bytes);
  }
}

TEST(SourceFile, PipesAndEmptySeemingFilesAreReadWithinTheLimit) {
  TempFolder folder;
  const std::string fifo = folder / "fifo.c";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const pid_t writer = fork();
  if (writer == 0) {
    const int fd = ::open(fifo.c_str(), O_WRONLY);
    const bool written = fd >= 0 && ::write(fd, "int x;\n", 7) == 7;
    _exit(written ? 0 : 1);
  }
  SourceFile from_fifo;
  ASSERT_EQ(from_fifo.Open(fifo, 1 << 20), std::nullopt);
  EXPECT_FALSE(from_fifo.Mapped());
  EXPECT_EQ(from_fifo.Prepare().text, "int x;\r\n");
  int status = 0;
  waitpid(writer, &status, 0);

  // /proc files say they are empty and have content all the same.
  SourceFile from_proc;
  ASSERT_EQ(from_proc.Open("/proc/self/status", 1 << 20), std::nullopt);
  EXPECT_FALSE(from_proc.Mapped());
  EXPECT_NE(from_proc.Prepare().text.find("Name:"), std::string_view::npos);

  // /sys files say they hold 4096 bytes and cannot be mapped; they are read like /proc ones.
  const char kSysFile[] = "/sys/kernel/mm/transparent_hugepage/enabled";
  if (::access(kSysFile, R_OK) == 0) {
    SourceFile from_sys;
    ASSERT_EQ(from_sys.Open(kSysFile, 1 << 20), std::nullopt);
    EXPECT_FALSE(from_sys.Mapped());
    EXPECT_NE(from_sys.Prepare().text.find("never"), std::string_view::npos);
  }

  SourceFile too_long;
  const auto error = too_long.Open("/dev/zero", 4096);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->errnum, EFBIG);
}

// Standard input redirected from a regular file is that file from where its offset stands (a
// script may have read a first part): mapped past 64 KiB with no stream limit, and the offset
// then stands at its end, as a read would leave it.
TEST(SourceFile, StandardInputFromARegularFileIsTheFileFromItsOffset) {
  TempFolder folder;
  struct Case {
    const char* name;
    std::size_t size;
    off_t offset;
    bool mapped;
  };
  const auto page = static_cast<off_t>(getpagesize());
  const Case cases[] = {
      {"short", 100, 0, false},
      {"short past a first line", 100, 7, false},
      {"long", 1 << 20, 0, true},
      {"long from inside a page", 1 << 20, page + 13, true},
      {"long from a page boundary", 1 << 20, 2 * page, true},
      {"long but short past the offset", 1 << 20, (1 << 20) - 50, false},
      {"offset at the end", 1 << 20, 1 << 20, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes;
    for (std::size_t i = 0; i < c.size; ++i) bytes += static_cast<char>('a' + i % 26);
    const std::string path = folder.Write("in.c", bytes);
    const int fd = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::lseek(fd, c.offset, SEEK_SET), c.offset);
    {
      SourceFile source;
      ASSERT_EQ(source.OpenInput(fd, 64), std::nullopt);  // the limit is for streams only
      EXPECT_EQ(source.Mapped(), c.mapped);
      EXPECT_TRUE(source.Bytes() == std::string_view(bytes).substr(c.offset));
      EXPECT_EQ(::lseek(fd, 0, SEEK_CUR), static_cast<off_t>(c.size));
    }
    // The descriptor is the caller's and stays open.
    EXPECT_NE(::fcntl(fd, F_GETFD), -1);
    ::close(fd);
  }
}

TEST(SourceFile, StandardInputThatIsNoRegularFileIsAStreamWithinTheLimit) {
  TempFolder folder;
  const int zero = ::open("/dev/zero", O_RDONLY);
  ASSERT_GE(zero, 0);
  SourceFile from_zero;
  const auto error = from_zero.OpenInput(zero, 4096);
  ::close(zero);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->errnum, EFBIG);

  int pipe_ends[2];
  ASSERT_EQ(::pipe(pipe_ends), 0);
  ASSERT_EQ(::write(pipe_ends[1], "int x;\n", 7), 7);
  ::close(pipe_ends[1]);
  SourceFile from_pipe;
  ASSERT_EQ(from_pipe.OpenInput(pipe_ends[0], 4096), std::nullopt);
  ::close(pipe_ends[0]);
  EXPECT_FALSE(from_pipe.Mapped());
  EXPECT_EQ(from_pipe.Bytes(), "int x;\n");
  EXPECT_FALSE(from_pipe.ChangedSinceOpened());
}

// Another program truncates the file while its mapping is read: the pages past the new end
// read as NUL bytes instead of ending the process, and the source says it shrank.
TEST(SourceFile, AFileThatShrinksWhileMappedReadsAsNulAndSaysSo) {
  // Named, or on standard input from an offset that is no whole page.
  for (const off_t offset : {off_t{0}, off_t{5000}}) {
    SCOPED_TRACE(offset);
    TempFolder folder;
    const std::string path = folder.Write("a.c", std::string(1 << 20, 'a'));
    const int input = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(input, 0);
    ASSERT_EQ(::lseek(input, offset, SEEK_SET), offset);
    SourceFile source;
    ASSERT_EQ(offset == 0 ? source.Open(path, 0) : source.OpenInput(input, 0), std::nullopt);
    ::close(input);  // the source keeps its own descriptor
    ASSERT_TRUE(source.Mapped());
    const SourceText text = source.Prepare();
    ASSERT_EQ(text.text.size(), (std::size_t{1} << 20) - static_cast<std::size_t>(offset));
    EXPECT_EQ(text.text[4096], 'a');
    source.ReleaseBefore(text.text.size());  // the pages are read from the file again
    ASSERT_EQ(truncate(path.c_str(), 8192), 0);
    EXPECT_EQ(text.text[0], 'a');
    EXPECT_EQ(text.text[text.text.size() - 1], '\0');
    EXPECT_TRUE(source.Shrank());
    EXPECT_TRUE(source.ChangedSinceOpened());
  }
}

// Markup collected as the command line streams it, the source's pages handed back behind.
class ReleasingSink final : public MarkupSink {
 public:
  explicit ReleasingSink(SourceFile& source) : source_(source) {}
  void Write(std::string_view markup) override { markup_ += markup; }
  void PassedSource(std::size_t offset) override { source_.ReleaseBefore(offset); }
  std::string markup_;

 private:
  SourceFile& source_;
};

std::string StreamedMarkup(SourceFile& source) {
  const SourceText text = source.Prepare();
  const SyntaxTables tables({"int", "return"}, {"NULL"}, {});
  const ColorizeOptions options{MarkupDialect::HTML, true, text.encoding, nullptr};
  ReleasingSink sink(source);
  StreamColorized(sink, SourceKind::Cpp, text.text, ConversionSettings{}, options, tables);
  return sink.markup_;
}

// A file large enough to be read through a window converts as its CR LF form, which is read in
// place.
TEST(SourceFile, ALargeFileWithLoneLineEndsConvertsAsItsCrLfForm) {
  TempFolder folder;
  std::string lf;
  for (int i = 0; lf.size() <= WindowLayout{}.from_size; ++i) {
    lf += "int f" + std::to_string(i) + "(void) { return \"a\\\"b\"; } /* x */\n";
  }
  std::string crlf;
  for (char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  SourceFile windowed;
  ASSERT_EQ(windowed.Open(folder.Write("lf.c", lf), 0), std::nullopt);
  SourceFile in_place;
  ASSERT_EQ(in_place.Open(folder.Write("crlf.c", crlf), 0), std::nullopt);
  const std::string markup = StreamedMarkup(windowed);
  EXPECT_TRUE(markup == StreamedMarkup(in_place));  // megabytes: no printing them
  EXPECT_GT(markup.size(), crlf.size());
  EXPECT_FALSE(windowed.Shrank());
}

// The same for a file read through a window of small chunks: a chunk made after the truncation
// reads the file's lost pages as NUL bytes, within the fault that makes it.
TEST(SourceFile, AWindowedFileThatShrinksReadsAsNulAndSaysSo) {
  TempFolder folder;
  std::string lines;
  while (lines.size() < (std::size_t{1} << 20)) lines += "int a;\n";
  const std::string path = folder.Write("a.c", lines);
  SourceFile source;
  ASSERT_EQ(source.Open(path, 0), std::nullopt);
  const WindowLayout layout{0, 4 * static_cast<std::size_t>(getpagesize()), 2, 4096};
  const SourceText text = source.Prepare(EncodingChoice::Auto, layout);
  ASSERT_EQ(text.text.size(), lines.size() / 7 * 8);
  EXPECT_EQ(text.text.substr(0, 16), "int a;\r\nint a;\r\n");
  ASSERT_EQ(truncate(path.c_str(), 4096), 0);
  EXPECT_EQ(text.text.substr(0, 16), "int a;\r\nint a;\r\n");
  EXPECT_EQ(text.text[text.text.size() - 1], '\0');
  EXPECT_TRUE(source.Shrank());
  EXPECT_TRUE(source.ChangedSinceOpened());
}

}  // namespace
}  // namespace tintra::platform

namespace tintra::platform {
namespace {

// What another program does to the file between the open and the end of the scan.
struct ChangeCase {
  const char* name;
  void (*change)(const std::string& path);
  bool changed;
};

void Nothing(const std::string&) {}

void RewriteInPlaceWithANewTime(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::pwrite(fd, "int y;", 6, 0), 6);
  const timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 5}};
  ASSERT_EQ(::futimens(fd, times), 0);
  ::close(fd);
}

void Grow(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, "\nint z;", 7), 7);
  const timespec times[2] = {{0, UTIME_OMIT}, {0, UTIME_OMIT}};
  ::futimens(fd, times);
  ::close(fd);
}

// An editor that saves into a new file and renames it leaves the file being read whole.
void ReplaceByRename(const std::string& path) {
  const std::string other = path + ".new";
  const int fd = ::open(other.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, "int longer_name;", 16), 16);
  ::close(fd);
  ASSERT_EQ(::rename(other.c_str(), path.c_str()), 0);
}

TEST(SourceFile, AFileRewrittenWhileReadSaysSo) {
  const ChangeCase cases[] = {
      {"Untouched", Nothing, false},
      {"RewrittenInPlace", RewriteInPlaceWithANewTime, true},
      {"Grown", Grow, true},
      {"ReplacedByRename", ReplaceByRename, false},
  };
  for (const ChangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const std::string path = folder.Write("a.c", "int x;");
    SourceFile source;
    ASSERT_EQ(source.Open(path, 1 << 20), std::nullopt);
    c.change(path);
    EXPECT_EQ(source.ChangedSinceOpened(), c.changed);
  }
}

// A batch of hundreds of jobs holds as many sources at once. Past the guards there are, a file
// that shrinks must still cost only its own conversion, not end the process with SIGBUS.
TEST(SourceFile, AFileThatShrinksWhenEveryGuardIsTakenStillDoesNotEndTheProcess) {
  TempFolder folder;
  const std::string held = folder.Write("held.c", std::string(1 << 17, 'h'));
  std::vector<std::unique_ptr<SourceFile>> holding;
  for (int i = 0; i < 300; ++i) {
    holding.push_back(std::make_unique<SourceFile>());
    ASSERT_EQ(holding.back()->Open(held, 0), std::nullopt);
  }
  const std::string path = folder.Write("a.c", std::string(1 << 20, 'a'));
  SourceFile source;
  ASSERT_EQ(source.Open(path, 0), std::nullopt);
  const SourceText text = source.Prepare();
  ASSERT_EQ(text.text.size(), std::size_t{1} << 20);
  ASSERT_EQ(truncate(path.c_str(), 4096), 0);
  EXPECT_EQ(text.text[(1 << 20) - 1], source.Mapped() ? '\0' : 'a');
  EXPECT_TRUE(source.Shrank() || source.ChangedSinceOpened());
}

}  // namespace
}  // namespace tintra::platform
