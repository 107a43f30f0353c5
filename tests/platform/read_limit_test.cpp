// Reads with a size limit: a regular file is judged by its size, a stream once it passes it.
#include <fcntl.h>
#include <signal.h>
#include <gtest/gtest.h>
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

}  // namespace
}  // namespace tintra::platform
