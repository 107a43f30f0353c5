// An output that appears only when complete: killed, abandoned, refused by its folder or named
// at the longest, the old file stays whole and nothing else is left in the folder.
#include "platform/replacing_file_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <set>

#include "tests/platform/temp_folder.h"
#include "tests/platform/unprivileged.h"

namespace tintra::platform {
namespace {

using testing::ReadBytes;
using testing::TempFolder;

const char* KindName(TemporaryKind kind) {
  return kind == TemporaryKind::Unnamed ? "unnamed" : "named";
}

std::set<std::string> NamesIn(const TempFolder& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

bool IsLink(const std::string& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

// A writer in a child process that has written part of the new content and waits; the signal
// ends it there.
struct KillCase {
  TemporaryKind kind;
  int signal_number;
  bool old_file;
};

TEST(ReplacingFileWriter, KilledHalfwayLeavesTheOldFileOrNoneAndNothingElse) {
  const KillCase cases[] = {
      {TemporaryKind::Unnamed, SIGKILL, true}, {TemporaryKind::Unnamed, SIGKILL, false},
      {TemporaryKind::Unnamed, SIGTERM, true}, {TemporaryKind::Unnamed, SIGINT, false},
      {TemporaryKind::Named, SIGTERM, true},   {TemporaryKind::Named, SIGTERM, false},
      {TemporaryKind::Named, SIGINT, true},    {TemporaryKind::Named, SIGHUP, true},
  };
  for (const KillCase& c : cases) {
    SCOPED_TRACE(std::string(KindName(c.kind)) + ", " + strsignal(c.signal_number) +
                 (c.old_file ? ", old file" : ", new file"));
    TempFolder folder;
    const std::string path = folder / "out.htm";
    if (c.old_file) folder.Write("out.htm", "old page");
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ReplacingFileWriter writer;
      if (auto error = writer.Open(path, Durability::AgainstKill, c.kind)) ::_exit(1);
      if (auto error = writer.Append(std::string(1 << 20, 'x'))) ::_exit(1);
      (void)!::write(ready[1], "r", 1);
      for (;;) ::pause();
    }
    ::close(ready[1]);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the writer failed before the signal";
    ::close(ready[0]);
    ::kill(child, c.signal_number);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The signal still ends the process as it would have without the writer.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), c.signal_number);
    if (c.old_file) {
      EXPECT_EQ(NamesIn(folder), std::set<std::string>{"out.htm"});
      EXPECT_EQ(ReadBytes(path), "old page");
    } else {
      EXPECT_EQ(NamesIn(folder), std::set<std::string>{});
    }
  }
}

TEST(ReplacingFileWriter, TheNameShowsTheOldFileOrNothingUntilCommit) {
  for (TemporaryKind kind : {TemporaryKind::Unnamed, TemporaryKind::Named}) {
    for (bool old_file : {true, false}) {
      SCOPED_TRACE(std::string(KindName(kind)) + (old_file ? ", old file" : ", new file"));
      TempFolder folder;
      const std::string path = folder / "out.htm";
      if (old_file) folder.Write("out.htm", "old page");
      {
        ReplacingFileWriter writer;
        ASSERT_EQ(writer.Open(path, Durability::AgainstKill, kind), std::nullopt);
        ASSERT_EQ(writer.Append("<html>"), std::nullopt);
        EXPECT_EQ(std::filesystem::exists(path), old_file);
        if (old_file) {
          EXPECT_EQ(ReadBytes(path), "old page");
        }
        ASSERT_EQ(writer.Append("</html>"), std::nullopt);
        ASSERT_EQ(writer.Commit(), std::nullopt);
        EXPECT_EQ(ReadBytes(path), "<html></html>");
      }
      EXPECT_EQ(NamesIn(folder), std::set<std::string>{"out.htm"});

      // Without a Commit the new bytes go, and so does every temporary.
      {
        ReplacingFileWriter writer;
        ASSERT_EQ(writer.Open(path, Durability::AgainstPowerLoss, kind), std::nullopt);
        ASSERT_EQ(writer.Append("abandoned"), std::nullopt);
      }
      EXPECT_EQ(ReadBytes(path), "<html></html>");
      EXPECT_EQ(NamesIn(folder), std::set<std::string>{"out.htm"});
    }
  }
}

TEST(ReplacingFileWriter, TargetsWithTheLongestNamesAreReplacedAgainAndAgain) {
  const std::string longest(255, 'n');
  for (TemporaryKind kind : {TemporaryKind::Unnamed, TemporaryKind::Named}) {
    SCOPED_TRACE(KindName(kind));
    TempFolder folder;
    for (const char* content : {"first", "second", "third"}) {
      ReplacingFileWriter writer;
      ASSERT_EQ(writer.Open(folder / longest, Durability::AgainstKill, kind), std::nullopt);
      ASSERT_EQ(writer.Append(content), std::nullopt);
      ASSERT_EQ(writer.Commit(), std::nullopt);
      EXPECT_EQ(ReadBytes(folder / longest), content);
    }
    EXPECT_EQ(NamesIn(folder), std::set<std::string>{longest});
  }
}

// As a shell redirection: the link stays and the file it names gets the content, created when
// it is missing.
// An old file whose place a folder takes while the new one is written: the folder stays where
// it is with what it holds, as a rename that cannot replace a folder would leave it.
TEST(ReplacingFileWriter, AFolderThatTookTheOldFilesPlaceIsNotReplaced) {
  for (const TemporaryKind kind : {TemporaryKind::Unnamed, TemporaryKind::Named}) {
    TempFolder folder;
    const std::string path = folder.Write("out.htm", "old page");
    ReplacingFileWriter writer;
    ASSERT_EQ(writer.Open(path, Durability::AgainstKill, kind), std::nullopt);
    ASSERT_EQ(writer.Append("<html></html>"), std::nullopt);
    ASSERT_EQ(::unlink(path.c_str()), 0);
    ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
    folder.Write("out.htm/kept", "mine");
    const auto error = writer.Commit();
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->errnum, EISDIR);
    EXPECT_EQ(ReadBytes(folder / "out.htm/kept"), "mine");
    EXPECT_EQ(NamesIn(folder), std::set<std::string>{"out.htm"});
  }
}

TEST(ReplacingFileWriter, LinksAreFollowedAndStay) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> links;  // link name, what it points to
    std::string written;                                     // where the content must land
    bool target_exists;
  };
  const Case cases[] = {
      {"dangling, relative", {{"out.htm", "real.htm"}}, "real.htm", false},
      {"dangling into a subfolder", {{"out.htm", "sub/real.htm"}}, "sub/real.htm", false},
      {"chain of two, dangling", {{"out.htm", "mid"}, {"mid", "real.htm"}}, "real.htm", false},
      {"to an existing file", {{"out.htm", "real.htm"}}, "real.htm", true},
      {"absolute, dangling", {{"out.htm", "@/real.htm"}}, "real.htm", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    std::filesystem::create_directory(folder / "sub");
    if (c.target_exists) folder.Write(c.written, "old");
    for (auto [link, points_to] : c.links) {
      if (points_to.front() == '@') points_to = folder.Path() + points_to.substr(1);
      std::filesystem::create_symlink(points_to, folder / link);
    }
    ASSERT_EQ(WriteFileReplacing(folder / "out.htm", "new page"), std::nullopt);
    EXPECT_EQ(ReadBytes(folder / c.written), "new page");
    for (const auto& link : c.links) EXPECT_TRUE(IsLink(folder / link.first)) << link.first;
  }
}

TEST(ReplacingFileWriter, LinkLoopIsAnError) {
  TempFolder folder;
  std::filesystem::create_symlink("b", folder / "a");
  std::filesystem::create_symlink("a", folder / "b");
  auto error = WriteFileReplacing(folder / "a", "x");
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->errnum, ELOOP);
}

// /dev/stdout and the /proc/self/fd links lead to a pipe that has no name: written directly.
TEST(ReplacingFileWriter, LinkToAPipeOfThisProcessIsWrittenDirectly) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  const std::string path = "/proc/self/fd/" + std::to_string(ends[1]);
  EXPECT_EQ(WriteFileReplacing(path, "through the pipe"), std::nullopt);
  ::close(ends[1]);
  char bytes[64] = {};
  EXPECT_EQ(::read(ends[0], bytes, sizeof bytes), 16);
  EXPECT_EQ(std::string(bytes), "through the pipe");
  ::close(ends[0]);
}

// A writable old file in a folder that takes no new file: rewriting it in place could leave
// half a page, so the write is refused and says why.
TEST(ReplacingFileWriter, FolderThatTakesNoNewFileIsAnErrorAndTheOldFileStaysWhole) {
  for (TemporaryKind kind : {TemporaryKind::Unnamed, TemporaryKind::Named}) {
    SCOPED_TRACE(KindName(kind));
    TempFolder folder;
    const std::string old_page(300000, 'o');
    const std::string path = folder.Write("out.htm", old_page);
    ASSERT_TRUE(testing::GiveToChecker(path, 0644));
    ASSERT_TRUE(testing::CloseFolderToChecker(folder.Path()));
    const int result = testing::RunAsChecker([&] {
      if (::access(path.c_str(), W_OK) != 0) return 10;  // the old file itself is writable
      ReplacingFileWriter writer;
      auto error = writer.Open(path, Durability::AgainstKill, kind);
      if (!error) return 11;
      if (error->errnum != EACCES) return 12;
      if (error->what !=
          "Permission denied; its folder takes no new file, and the old file is "
          "left as it was") {
        return 13;
      }
      return 0;
    });
    testing::RestoreFolder(folder.Path());
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ReadBytes(path), old_page);
    EXPECT_EQ(NamesIn(folder), std::set<std::string>{"out.htm"});
  }
}

}  // namespace
}  // namespace tintra::platform
