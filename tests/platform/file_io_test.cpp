#include "platform/file_io.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <thread>

#include "tests/platform/file_size_limit.h"
#include "tests/platform/temp_folder.h"

namespace tintra::platform {
namespace {

using namespace std::string_literals;
using testing::FileSizeLimit;
using testing::PermissionBits;
using testing::ReadBytes;
using testing::TempFolder;

TEST(ReadWholeFile, ReadsEveryByteIncludingNuls) {
  TempFolder folder;
  const std::string bytes = "a\0b\r\n\xff"s + std::string(100000, 'x');
  std::string out = "old";
  ASSERT_EQ(ReadWholeFile(folder.Write("f", bytes), out), std::nullopt);
  EXPECT_EQ(out, bytes);
  ASSERT_EQ(ReadWholeFile(folder.Write("empty", ""), out), std::nullopt);
  EXPECT_EQ(out, "");
}

TEST(ReadWholeFile, FilesReportingNoSizeAreReadToTheirEnd) {
  std::string out;
  ASSERT_EQ(ReadWholeFile("/proc/self/status", out), std::nullopt);
  EXPECT_NE(out.find("Pid:"), std::string::npos);
}

TEST(ReadWholeFile, FolderAndMissingFileAreErrors) {
  TempFolder folder;
  std::string out = "old";
  auto error = ReadWholeFile(folder.Path(), out);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->errnum, EISDIR);
  EXPECT_EQ(out, "");
  error = ReadWholeFile(folder / "missing", out);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->errnum, ENOENT);
  EXPECT_FALSE(error->what.empty());
}

TEST(WriteFileReplacing, CreatesAndReplacesLeavingNoTemporaryFile) {
  TempFolder folder;
  const std::string path = folder / "out.htm";
  ASSERT_EQ(WriteFileReplacing(path, "first, and longer"), std::nullopt);
  ASSERT_EQ(WriteFileReplacing(path, "second\0"s), std::nullopt);
  EXPECT_EQ(ReadBytes(path), "second\0"s);
  EXPECT_EQ(folder.EntryCount(), 1u);
}

TEST(WriteFileReplacing, KeepsThePermissionBitsOfTheOldFile) {
  TempFolder folder;
  const std::string path = folder.Write("Tintra.ini", "old");
  ::chmod(path.c_str(), 0640);
  ASSERT_EQ(WriteFileReplacing(path, "new"), std::nullopt);
  EXPECT_EQ(PermissionBits(path), 0640u);

  mode_t mask = ::umask(022);
  ASSERT_EQ(WriteFileReplacing(folder / "new", "x"), std::nullopt);
  ::umask(mask);
  EXPECT_EQ(PermissionBits(folder / "new"), 0644u) << "a new file gets what open() would give";
}

TEST(WriteFileReplacing, WritesThroughALinkAndKeepsTheLink) {
  TempFolder folder;
  const std::string real = folder.Write("real", "old");
  const std::string link = folder / "link";
  ASSERT_EQ(::symlink(real.c_str(), link.c_str()), 0);
  ASSERT_EQ(WriteFileReplacing(link, "new"), std::nullopt);
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadBytes(real), "new");
}

TEST(WriteFileReplacing, FailedWriteLeavesTheOldContentAndNoTemporaryFile) {
  TempFolder folder;
  const std::string path = folder.Write("out.htm", "precious old content");
  std::optional<IoError> error;
  {
    FileSizeLimit limit(1000);
    error = WriteFileReplacing(path, std::string(5000, 'n'));
  }
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->errnum, EFBIG);
  EXPECT_EQ(ReadBytes(path), "precious old content");
  EXPECT_EQ(folder.EntryCount(), 1u);
}

TEST(WriteFileReplacing, FullDeviceIsAnError) {
  auto error = WriteFileReplacing("/dev/full", "markup");
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->errnum, ENOSPC);
  struct stat status {};
  ASSERT_EQ(::stat("/dev/full", &status), 0);
  EXPECT_TRUE(S_ISCHR(status.st_mode)) << "the device must not be replaced by a file";
}

TEST(WriteFileReplacing, PipeIsWrittenDirectly) {
  TempFolder folder;
  const std::string fifo = folder / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string received;
  std::thread reader([&] { received = ReadBytes(fifo); });
  auto error = WriteFileReplacing(fifo, "through the pipe");
  reader.join();
  EXPECT_EQ(error, std::nullopt);
  EXPECT_EQ(received, "through the pipe");
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

TEST(WriteFileReplacing, FolderTargetAndMissingFolderAreErrors) {
  TempFolder folder;
  std::filesystem::create_directory(folder / "sub");
  auto error = WriteFileReplacing(folder / "sub", "x");
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->errnum, EISDIR);
  EXPECT_TRUE(std::filesystem::is_directory(folder / "sub"));

  error = WriteFileReplacing(folder / "missing/out.htm", "x");
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->errnum, ENOENT);

  folder.Write("file", "not a folder");
  error = WriteFileReplacing(folder / "file/out.htm", "x");
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->errnum, ENOTDIR);
  EXPECT_EQ(ReadBytes(folder / "file"), "not a folder");

  error = WriteFileReplacing("", "x");
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->errnum, ENOENT);
}

}  // namespace
}  // namespace tintra::platform

namespace tintra::platform {
namespace {

// Another program rewrites the file in place while it is read whole (the dialog's way of reading
// a source): the read is refused rather than giving half the old text and half the new.
TEST(ReadWholeFile, AFileRewrittenWhileReadIsRefused) {
  testing::TempFolder folder;
  const std::string path = folder.Write("a.c", std::string(64 << 20, 'x'));
  std::atomic<bool> changing = false;
  std::atomic<bool> done = false;
  std::thread rewriter([&] {
    const int fd = ::open(path.c_str(), O_WRONLY);
    for (long second = 1; !done; ++second) {
      if (::pwrite(fd, second % 2 == 0 ? "x" : "y", 1, 0) != 1) break;
      const timespec times[2] = {{0, UTIME_OMIT}, {second, 0}};
      ::futimens(fd, times);
      changing = true;
    }
    changing = true;
    ::close(fd);
  });
  // Read only once the file is changing, so that the read overlaps changes.
  while (!changing) std::this_thread::yield();
  std::string bytes;
  const auto error = ReadWholeFile(path, bytes);
  done = true;
  rewriter.join();
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->what, kChangedWhileRead);
  EXPECT_EQ(bytes, "");
  // Left alone, the same file reads whole.
  EXPECT_EQ(ReadWholeFile(path, bytes), std::nullopt);
  EXPECT_EQ(bytes.size(), std::size_t{64} << 20);
}

}  // namespace
}  // namespace tintra::platform
