// An output that appears only when complete: killed, abandoned, refused by its folder, named at
// the longest, on a full disk, past the file-size limit or without /proc, the old file stays
// whole and nothing else is left in the folder; whatever size was announced, the bytes and the
// length are exactly what was appended.
#include "platform/replacing_file_writer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>

#include "tests/platform/file_size_limit.h"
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

// A page of `size` bytes that no shorter period repeats, so a piece written twice or left out
// shows in the comparison.
std::string PageOfSize(std::size_t size) {
  std::string page(size, '\0');
  std::uint32_t state = 12345;
  for (char& byte : page) {
    state = state * 1103515245u + 12345u;
    byte = static_cast<char>('a' + (state >> 16) % 26);
  }
  return page;
}

// Appends `page` in pieces of an odd size, as the command line streams a page; the first
// failure comes back.
std::optional<IoError> AppendInPieces(ReplacingFileWriter& writer, std::string_view page) {
  constexpr std::size_t kPiece = (1 << 20) - 7;
  for (std::size_t at = 0; at < page.size(); at += kPiece) {
    if (auto error = writer.Append(page.substr(at, kPiece))) return error;
  }
  return std::nullopt;
}

struct FileFacts {
  off_t size = -1;
  off_t allocated = -1;  // bytes the file system holds for it
};

FileFacts FactsOf(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return {};
  return {status.st_size, status.st_blocks * 512};
}

// Whatever was reserved beyond the content is given back: at most a little metadata and the
// rounding to the last block remain.
bool HoldsNoMoreThanItsContent(const FileFacts& facts) {
  return facts.allocated <= facts.size + (64 << 10);
}

constexpr std::uint64_t kNoEstimate = 0;

TEST(ReplacingFileWriter, AnyEstimateGivesTheSameBytesAndLength) {
  const std::string page = PageOfSize((3 << 20) + 12345);
  const std::uint64_t estimates[] = {kNoEstimate, 100 << 10, 1 << 20, page.size(), 64 << 20};
  for (TemporaryKind kind : {TemporaryKind::Unnamed, TemporaryKind::Named}) {
    for (std::uint64_t estimate : estimates) {
      SCOPED_TRACE(std::string(KindName(kind)) + ", estimate " + std::to_string(estimate));
      TempFolder folder;
      // An old file longer than the new one: none of it may stay at the end.
      const std::string path = folder.Write("out.htm", std::string(5 << 20, 'o'));
      ReplacingFileWriter writer;
      ASSERT_EQ(writer.Open(path, Durability::AgainstKill, kind), std::nullopt);
      if (estimate != kNoEstimate) writer.ExpectSize(estimate);
      ASSERT_EQ(AppendInPieces(writer, page), std::nullopt);
      if (kind == TemporaryKind::Named) {
        // The temporary is never longer than what was written, even while space is held.
        std::set<std::string> names = NamesIn(folder);
        names.erase("out.htm");
        ASSERT_EQ(names.size(), 1u);
        EXPECT_EQ(FactsOf(folder / *names.begin()).size, static_cast<off_t>(page.size()));
      }
      ASSERT_EQ(writer.Commit(), std::nullopt);
      EXPECT_TRUE(ReadBytes(path) == page);
      const FileFacts facts = FactsOf(path);
      EXPECT_EQ(facts.size, static_cast<off_t>(page.size()));
      EXPECT_TRUE(HoldsNoMoreThanItsContent(facts)) << facts.allocated << " bytes held";
      EXPECT_EQ(NamesIn(folder), std::set<std::string>{"out.htm"});
    }
  }
}

// Runs `check` in a child process that has a mount namespace of its own, where it can mount a
// small file system or cover /proc without touching the rest of the machine. Returns what
// `check` found wrong ("" when everything held), or nothing when this system gives a process no
// namespace of its own.
std::optional<std::string> InOwnMounts(const std::function<std::string()>& check) {
  int report[2];
  if (::pipe(report) != 0) return "no pipe";
  const uid_t uid = ::getuid();
  const gid_t gid = ::getgid();
  pid_t child = ::fork();
  if (child < 0) return "no child process";
  if (child == 0) {
    ::close(report[0]);
    bool own = ::unshare(CLONE_NEWNS) == 0;
    if (!own && ::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0) {
      // An ordinary user becomes root of a user namespace of its own, keeping its ids outside.
      auto put = [](const char* file, const std::string& text) {
        int fd = ::open(file, O_WRONLY);
        bool ok = fd >= 0 && ::write(fd, text.data(), text.size()) == ssize_t(text.size());
        if (fd >= 0) ::close(fd);
        return ok;
      };
      own = put("/proc/self/setgroups", "deny") &&
            put("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") &&
            put("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
    }
    if (!own || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) ::_exit(77);
    const std::string found = check();
    (void)!::write(report[1], found.data(), found.size());
    ::_exit(0);
  }
  ::close(report[1]);
  std::string found;
  char buffer[512];
  for (ssize_t got; (got = ::read(report[0], buffer, sizeof buffer)) > 0;)
    found.append(buffer, got);
  ::close(report[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 77) return std::nullopt;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the child process died: " + found;
  return found;
}

// One output on a file system that holds less than asked for: what it reports, and what is
// left of the old file and in the folder.
std::string WriteAndCheck(const std::string& folder, TemporaryKind kind, std::uint64_t estimate,
                          std::size_t size, int expected_errnum) {
  const std::string path = folder + "/out.htm";
  {
    ReplacingFileWriter old;
    if (old.Open(path, Durability::AgainstKill, kind) || old.Append("old page") || old.Commit()) {
      return "could not write the old page";
    }
  }
  const std::string page = PageOfSize(size);
  std::optional<IoError> error;
  {
    ReplacingFileWriter writer;
    error = writer.Open(path, Durability::AgainstKill, kind);
    if (!error) {
      if (estimate != kNoEstimate) writer.ExpectSize(estimate);
      error = AppendInPieces(writer, page);
      if (!error) error = writer.Commit();
    }
  }
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  if (names != std::set<std::string>{"out.htm"}) return "other files are left";
  const std::string expected = expected_errnum == 0 ? page : "old page";
  const int errnum = error ? error->errnum : 0;
  if (errnum != expected_errnum) return "reported " + std::to_string(errnum);
  if (ReadBytes(path) != expected) return "the file holds other bytes";
  const FileFacts facts = FactsOf(path);
  if (facts.size != static_cast<off_t>(expected.size())) return "the file has another length";
  if (!HoldsNoMoreThanItsContent(facts)) return "the file holds space beyond its content";
  return "";
}

struct TightCase {
  const char* name;
  std::uint64_t estimate;
  std::size_t size;
  int errnum;  // 0: the page must be written whole
};

std::string CaseName(TemporaryKind kind, const TightCase& c) {
  return std::string(KindName(kind)) + ", " + c.name;
}

// The cases of a full disk in parts of the room the file system has left, so that they hold
// on any small one: an estimate of 0 is none.
struct RoomCase {
  const char* name;
  double estimate;
  double size;
  int errnum;
};

// A reservation larger than the room left must not turn a page that fits into a failure, and a
// page that does not fit fails as a write would, leaving the old file.
std::string WriteRoomCases(const std::string& where) {
  const RoomCase cases[] = {
      {"fits, estimate far too large", 30, 0.3, 0}, {"fits, no estimate", 0, 0.8, 0},
      {"fits, estimate too small", 0.15, 0.8, 0},   {"too large, estimate exact", 1.5, 1.5, ENOSPC},
      {"too large, no estimate", 0, 1.5, ENOSPC},
  };
  struct statvfs room_left {};
  if (::statvfs(where.c_str(), &room_left) != 0) return "cannot see the room left";
  const double room = static_cast<double>(room_left.f_bavail) * static_cast<double>(room_left.f_frsize);
  for (TemporaryKind kind : {TemporaryKind::Unnamed, TemporaryKind::Named}) {
    for (const RoomCase& c : cases) {
      std::string wrong = WriteAndCheck(where, kind, static_cast<std::uint64_t>(c.estimate * room),
                                        static_cast<std::size_t>(c.size * room), c.errnum);
      if (!wrong.empty()) return std::string(KindName(kind)) + ", " + c.name + ": " + wrong;
    }
  }
  return "";
}

TEST(ReplacingFileWriter, AFullTmpfsFailsOnlyAPageThatDoesNotFit) {
  TempFolder folder;
  const auto found = InOwnMounts([&]() -> std::string {
    if (::mount("tintra-test", folder.Path().c_str(), "tmpfs", 0, "size=2m") != 0) {
      return "cannot mount a small tmpfs";
    }
    return WriteRoomCases(folder.Path());
  });
  if (!found) GTEST_SKIP() << "no mount namespace of its own for this process";
  EXPECT_EQ(*found, "");
}

// ext4 is where space is reserved ahead, so there a reservation meets the full disk.
TEST(ReplacingFileWriter, AFullExt4FailsOnlyAPageThatDoesNotFit) {
  TempFolder folder;
  const std::string image = folder / "small.ext4";
  const std::string mounted = folder / "disk";
  std::filesystem::create_directory(mounted);
  const std::string make = "PATH=$PATH:/usr/sbin:/sbin mkfs.ext4 -q -F -m 0 " + image +
                           " 4M >/dev/null 2>&1 && mount -o loop " + image + " " + mounted +
                           " >/dev/null 2>&1";
  const auto found = InOwnMounts([&]() -> std::string {
    // Only root can attach a loop device; elsewhere the case is left out.
    if (!testing::RunningAsRoot() || std::system(make.c_str()) != 0) return "skip";
    // A folder of its own beside lost+found, so that it holds nothing but what the cases leave.
    const std::string cases = mounted + "/cases";
    if (::mkdir(cases.c_str(), 0700) != 0) return "cannot make a folder on the small ext4";
    return WriteRoomCases(cases);
  });
  if (!found || *found == "skip") GTEST_SKIP() << "no small ext4 can be mounted here";
  EXPECT_EQ(*found, "");
}

TEST(ReplacingFileWriter, AFileSizeLimitFailsOnlyAPageThatPassesIt) {
  const TightCase cases[] = {
      {"within, estimate far too large", 64 << 20, 600 << 10, 0},
      {"within, no estimate", kNoEstimate, 900 << 10, 0},
      {"past, estimate exact", 2 << 20, 2 << 20, EFBIG},
      {"past, no estimate", kNoEstimate, 2 << 20, EFBIG},
  };
  for (TemporaryKind kind : {TemporaryKind::Unnamed, TemporaryKind::Named}) {
    for (const TightCase& c : cases) {
      TempFolder folder;
      testing::FileSizeLimit limit(1 << 20);  // SIGXFSZ is ignored meanwhile, as a shell can
      ASSERT_TRUE(limit.Ok());
      EXPECT_EQ(WriteAndCheck(folder.Path(), kind, c.estimate, c.size, c.errnum), "")
          << CaseName(kind, c);
    }
  }
}

// Where SIGXFSZ ends the process, as it does by default, only a write past the limit may raise
// it: an estimate past the limit for a page within it must not.
TEST(ReplacingFileWriter, AnEstimatePastTheFileSizeLimitRaisesNoSignal) {
  TempFolder folder;
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_DFL);
    rlimit limit{1 << 20, 1 << 20};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(2);
    ::_exit(WriteAndCheck(folder.Path(), TemporaryKind::Unnamed, 64 << 20, 600 << 10, 0).empty()
                ? 0
                : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_FALSE(WIFSIGNALED(status)) << strsignal(WTERMSIG(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Without /proc (a container or chroot that does not mount it) the file stays unnamed and is
// named through its descriptor, so a kill that no handler sees still leaves nothing behind.
TEST(ReplacingFileWriter, WithoutProcAKilledWriterLeavesNothingBehind) {
  TempFolder folder;
  const std::string path = folder / "out.htm";
  const auto found = InOwnMounts([&]() -> std::string {
    if (::mount("tintra-test", "/proc", "tmpfs", 0, "size=16k") != 0) return "cannot cover /proc";
    if (::access("/proc/self/fd", F_OK) == 0) return "/proc is still there";
    for (bool old_file : {true, false}) {
      const std::string which = old_file ? "old file: " : "new file: ";
      std::filesystem::remove(path);
      if (old_file) folder.Write("out.htm", "old page");
      int ready[2];
      if (::pipe(ready) != 0) return "no pipe";
      pid_t writer_process = ::fork();
      if (writer_process < 0) return "no writer process";
      if (writer_process == 0) {
        ReplacingFileWriter writer;
        if (writer.Open(path, Durability::AgainstKill) || writer.Append(PageOfSize(1 << 20))) {
          ::_exit(1);
        }
        (void)!::write(ready[1], "r", 1);
        for (;;) ::pause();
      }
      ::close(ready[1]);
      char byte = 0;
      const bool wrote = ::read(ready[0], &byte, 1) == 1;
      ::close(ready[0]);
      ::kill(writer_process, SIGKILL);
      ::waitpid(writer_process, nullptr, 0);
      if (!wrote) return which + "the writer failed before the kill";
      const std::set<std::string> expected =
          old_file ? std::set<std::string>{"out.htm"} : std::set<std::string>{};
      if (NamesIn(folder) != expected) return which + "a temporary file is left";
      if (old_file && ReadBytes(path) != "old page") return which + "the old file changed";
    }
    if (WriteFileReplacing(path, "new page")) return "a whole write failed";
    if (ReadBytes(path) != "new page") return "a whole write gave other bytes";
    if (NamesIn(folder) != std::set<std::string>{"out.htm"}) return "a whole write left others";
    return "";
  });
  if (!found) GTEST_SKIP() << "no mount namespace of its own for this process";
  EXPECT_EQ(*found, "");
}

}  // namespace
}  // namespace tintra::platform
