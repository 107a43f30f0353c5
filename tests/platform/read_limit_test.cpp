// Reads with a size limit: a regular file is judged by its size, a stream once it passes it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "platform/fd_io.h"
#include "platform/file_io.h"
#include "tests/platform/temp_folder.h"

namespace tintra::platform {
namespace {

using testing::TempFolder;

TEST(ReadWholeFileAtMost, TakesFilesUpToTheLimitAndRefusesLongerOnes) {
  TempFolder folder;
  const std::string path = folder.Write("f", "0123456789");
  struct Case {
    std::size_t limit;
    bool read;
  };
  for (const Case c : {Case{10, true}, Case{11, true}, Case{9, false}, Case{0, false}}) {
    std::string out = "old";
    auto error = ReadWholeFileAtMost(path, out, c.limit);
    if (c.read) {
      EXPECT_EQ(error, std::nullopt) << c.limit;
      EXPECT_EQ(out, "0123456789");
    } else {
      ASSERT_TRUE(error.has_value()) << c.limit;
      EXPECT_EQ(error->errnum, EFBIG);
      EXPECT_EQ(error->what, "File too large");
      EXPECT_EQ(out, "");
    }
  }
  std::string out;
  EXPECT_EQ(ReadWholeFileAtMost(folder.Write("empty", ""), out, 0), std::nullopt);
}

TEST(ReadWholeFileAtMost, FileReportingNoSizeIsCutAtTheLimit) {
  std::string out;
  auto error = ReadWholeFileAtMost("/proc/self/status", out, 16);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->errnum, EFBIG);
  EXPECT_EQ(out, "");
}

// A writer that never stops: the reader must give up after the limit, not fill the memory.
TEST(ReadToEndAtMost, EndlessPipeStopsOneBytePastTheLimit) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  // The writer learns of the closed pipe from EPIPE rather than being killed by the signal.
  sighandler_t old_handler = ::signal(SIGPIPE, SIG_IGN);
  std::thread writer([&] {
    const std::string block(65536, 'x');
    while (::write(ends[1], block.data(), block.size()) > 0) {
    }
    ::close(ends[1]);
  });
  std::string out = "kept";
  auto error = ReadToEndAtMost(ends[0], out, 1 << 20);
  ::close(ends[0]);  // the writer's next write fails with EPIPE and it ends
  writer.join();
  ::signal(SIGPIPE, old_handler);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->errnum, EFBIG);
  EXPECT_EQ(out, "kept") << "what was there before stays, nothing is appended";
}

TEST(ReadToEndAtMost, PipeWithinTheLimitIsReadWhole) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  std::thread writer([&] {
    const std::string bytes(100000, 'y');
    (void)!::write(ends[1], bytes.data(), bytes.size());
    ::close(ends[1]);
  });
  std::string out;
  auto error = ReadToEndAtMost(ends[0], out, 100000);
  writer.join();
  ::close(ends[0]);
  EXPECT_EQ(error, std::nullopt);
  EXPECT_EQ(out, std::string(100000, 'y'));
}

// Files that should only ever be regular ones: anything else is refused at once, without
// waiting for a FIFO's writer or reading an endless device.
TEST(ReadRegularFileAtMost, TakesOnlyRegularFilesWithinTheLimit) {
  TempFolder folder;
  const std::string fifo = folder / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string sparse = folder.Write("sparse", "x");
  ASSERT_EQ(::truncate(sparse.c_str(), 4097), 0);
  const std::string big = folder.Write("big", "x");
  ASSERT_EQ(::truncate(big.c_str(), (5 << 20) + 1), 0);
  struct Case {
    std::string path;
    std::size_t limit;
    int errnum;  // 0: read
    std::string what;
  };
  const Case cases[] = {
      {fifo, 4096, EINVAL, "Not a regular file"},
      {"/dev/zero", 4096, EINVAL, "Not a regular file"},
      {"/dev/null", 4096, EINVAL, "Not a regular file"},
      {folder.Path(), 4096, EISDIR, "Is a directory"},
      {folder / "missing", 4096, ENOENT, "No such file or directory"},
      {sparse, 4096, EFBIG, "File too large; at most 4096 bytes are read"},
      {big, std::size_t{4} << 20, EFBIG, "File too large; at most 4 MiB are read"},
      {sparse, std::size_t{4} << 20, 0, ""},
      {sparse, 4097, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + " at most " + std::to_string(c.limit));
    std::string out = "stale";
    auto error = ReadRegularFileAtMost(c.path, out, c.limit);
    if (c.errnum == 0) {
      ASSERT_EQ(error, std::nullopt);
      EXPECT_EQ(out.size(), 4097u);
      continue;
    }
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->errnum, c.errnum);
    EXPECT_EQ(error->what, c.what);
    EXPECT_EQ(out, "");
  }
}

}  // namespace
}  // namespace tintra::platform
