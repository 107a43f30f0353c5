// Opening documents and urls and starting programs, in a desktop of the test's own: its data and
// configuration folders (set in shell_test_main.cpp before GIO first looks) register recording
// programs for HTML, for http and mailto urls, and a program that cannot start for plain text.
#include "platform/qt/shell.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QList>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <cstdio>
#include <string>

#include "platform/qt/gio_apps.h"
#include "platform/qt/open_target.h"
#include "platform/qt/path_bytes.h"
#include "platform/qt/shell_codes.h"
#include "tests/platform_qt/shell_test_desktop.h"
#include "tests/platform_qt/test_support.h"

namespace tintra::platform {
namespace {

using testing::ReadFile;
using testing::WaitFor;
using testing::WriteFile;

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    for (const char* program : {testing::kBrowser, testing::kMailer, testing::kTextViewer})
      QFile::remove(testing::ProgramLog(program));
    WriteFile(dir_.filePath("out.cpp.htm"), "<html></html>");
  }

  // The desktop shell's answer for `target`, waited for in the event loop; -1 when none came.
  static int Open(const QString& target) {
    QObject context;
    std::optional<int> answer;
    Shell::Desktop().Open(target, &context, [&](int code) { answer = code; });
    // The answer always comes from the event loop, never from inside the call.
    EXPECT_FALSE(answer.has_value()) << "answered before Open returned";
    WaitFor([&] { return answer.has_value(); });
    return answer.value_or(-1);
  }

  // What a registered program received, one argument a line, once it has run; then forgotten.
  static QByteArray Received(const char* program) {
    const QString log = testing::ProgramLog(program);
    if (!WaitFor([&] { return QFileInfo::exists(log); })) return {};
    const QByteArray received = ReadFile(log);
    QFile::remove(log);
    return received;
  }

  QTemporaryDir dir_;
};

TEST_F(ShellTest, AMissingLocalFileIsNotFoundWithoutRunningAnything) {
  const QString missing = dir_.filePath("missing.htm");
  EXPECT_EQ(Open(missing), 2);
  EXPECT_EQ(Open(QUrl::fromLocalFile(missing).toString()), 2);
  EXPECT_EQ(Open("   "), 2);
  EXPECT_EQ(Open("no-such-folder/a.cpp.htm"), 2);
  EXPECT_FALSE(QFileInfo::exists(testing::ProgramLog(testing::kBrowser)));
}

TEST_F(ShellTest, OpensAnExistingPageWithTheProgramRegisteredForHtml) {
  // GIO hands a local file over by its path, which every browser takes.
  const QString file = dir_.filePath("out.cpp.htm");
  const QByteArray uri = file.toUtf8() + "\n";
  EXPECT_EQ(Open(file), kShellSuccess);
  EXPECT_EQ(Received(testing::kBrowser), "--new-window\n" + uri);
  EXPECT_EQ(Open(QUrl::fromLocalFile(file).toString()), kShellSuccess);
  EXPECT_EQ(Received(testing::kBrowser), "--new-window\n" + uri);
  // A path relative to the current folder, trimmed as typed into an edit.
  const QString old_dir = QDir::currentPath();
  QDir::setCurrent(dir_.path());
  EXPECT_EQ(Open("  out.cpp.htm "), kShellSuccess);
  QDir::setCurrent(old_dir);
  EXPECT_EQ(Received(testing::kBrowser), "--new-window\n" + uri);
}

TEST_F(ShellTest, AFileNamedWithBlanksAndHanCharactersArrivesWhole) {
  const QString file = dir_.filePath("输出 文件.htm");
  WriteFile(file, "<html></html>");
  EXPECT_EQ(Open(file), kShellSuccess);
  EXPECT_EQ(Received(testing::kBrowser), "--new-window\n" + file.toUtf8() + "\n");
}

// A Latin-1 name of old: its bytes are no UTF-8, and Qt's file classes would look for others.
TEST_F(ShellTest, AFileNamedInBytesThatAreNotUtf8ArrivesByItsBytes) {
  const std::string bytes = dir_.path().toStdString() + "/caf\xe9 \xd1\xa7.htm";
  std::FILE* file = std::fopen(bytes.c_str(), "w");
  ASSERT_NE(file, nullptr);
  std::fputs("<html></html>", file);
  std::fclose(file);
  const QString path = PathFromBytes(bytes);
  EXPECT_EQ(Open(path), kShellSuccess);
  EXPECT_EQ(Received(testing::kBrowser), QByteArray("--new-window\n") + bytes.c_str() + "\n");
  // Relative to the current folder, as typed.
  const QString old_dir = QDir::currentPath();
  QDir::setCurrent(dir_.path());
  EXPECT_EQ(Open(PathFromBytes("./caf\xe9 \xd1\xa7.htm")), kShellSuccess);
  QDir::setCurrent(old_dir);
  EXPECT_EQ(Received(testing::kBrowser), QByteArray("--new-window\n") + bytes.c_str() + "\n");
  EXPECT_EQ(Open(PathFromBytes(bytes + "x")), 2);
}

TEST_F(ShellTest, HandsUrlsToTheProgramOfTheirScheme) {
  EXPECT_EQ(Open("mailto:orvel@example.com?subject=Tintra"), kShellSuccess);
  EXPECT_EQ(Received(testing::kMailer), "mailto:orvel@example.com?subject=Tintra\n");
  EXPECT_EQ(Open("http://www.example.com/a?b=1&c=2"), kShellSuccess);
  EXPECT_EQ(Received(testing::kBrowser), "--new-window\nhttp://www.example.com/a?b=1&c=2\n");
}

TEST_F(ShellTest, NoProgramForTheTypeMeansNoAssociation) {
  const QString picture = dir_.filePath("a.png");
  WriteFile(picture, QByteArray("\x89PNG\r\n\x1a\n", 8));
  EXPECT_EQ(Open(picture), kShellNoAssociation);
  EXPECT_EQ(Open("gopher://example.com/"), kShellNoAssociation);
  EXPECT_FALSE(QFileInfo::exists(testing::ProgramLog(testing::kBrowser)));
}

// A type without a program of its own goes to the program of the type it is a kind of, as on
// the desktop: C source is plain text.
TEST_F(ShellTest, ASubtypeOpensWithTheProgramOfItsParentType) {
  const QString source = dir_.filePath("a.c");
  WriteFile(source, "int main(void) { return 0; }\n");
  EXPECT_EQ(ContentTypeOfFile(source.toStdString()), "text/x-csrc");
  EXPECT_EQ(DefaultProgramCommandLine("text/x-csrc"),
            "\"" + testing::ProgramPath(testing::kTextViewer) + "\" %f");
  EXPECT_EQ(Open(source), kShellSuccess);
  EXPECT_EQ(Received(testing::kTextViewer), source.toUtf8() + "\n");
}

TEST_F(ShellTest, AnswersOnceWhileTheEventLoopRunsOn) {
  QObject context;
  QList<int> answers;
  Shell::Desktop().Open(dir_.filePath("out.cpp.htm"), &context,
                        [&](int code) { answers.append(code); });
  ASSERT_TRUE(WaitFor([&] { return !answers.isEmpty(); }));
  EXPECT_EQ(answers, QList<int>({kShellSuccess}));
  // Only one answer, also after every event still pending has run.
  QCoreApplication::processEvents();
  EXPECT_EQ(answers.size(), 1);
  Received(testing::kBrowser);
}

TEST_F(ShellTest, NoAnswerReachesAContextThatIsGone) {
  bool answered = false;
  {
    QObject context;
    Shell::Desktop().Open("http://www.example.com/", &context, [&](int) { answered = true; });
    Shell::Desktop().Open(dir_.filePath("missing.htm"), &context, [&](int) { answered = true; });
    Shell::Desktop().Open(dir_.filePath("a.png"), &context, [&](int) { answered = true; });
  }
  // The program started for the first has run by the time its log is there.
  EXPECT_FALSE(Received(testing::kBrowser).isEmpty());
  QObject probe;
  std::optional<int> later;
  Shell::Desktop().Open("http://www.example.com/", &probe, [&](int code) { later = code; });
  ASSERT_TRUE(WaitFor([&] { return later.has_value(); }));
  QCoreApplication::processEvents();
  EXPECT_FALSE(answered);
  Received(testing::kBrowser);
}

TEST_F(ShellTest, AnUnreadableFileIsAccessDenied) {
  const QString file = dir_.filePath("secret.htm");
  WriteFile(file, "x", QFileDevice::WriteOwner);
  if (QFileInfo(file).isReadable()) GTEST_SKIP() << "running as a user who reads every file";
  EXPECT_EQ(Open(file), 5);
}

TEST(HtmlCommandTest, GivesTheUsersProgramForHtmlWithItsPlaceholder) {
  // The user's entry of that name hides the system's one, as on the desktop.
  EXPECT_EQ(Shell::Desktop().HtmlDocumentCommand(),
            "\"" + testing::ProgramPath(testing::kBrowser) + "\" --new-window %1");
}

TEST(HtmlCommandTest, IsEmptyForATypeWithoutAProgram) {
  EXPECT_EQ(DefaultProgramCommandLine("image/png"), std::nullopt);
  EXPECT_EQ(DefaultProgramCommandLine("x-scheme-handler/gopher"), std::nullopt);
}

TEST(LocalPathOfTest, TellsLocalFilesFromUrls) {
  EXPECT_EQ(LocalPathOf("/tmp/a.htm"), "/tmp/a.htm");
  EXPECT_EQ(LocalPathOf("a.cpp.htm"), "a.cpp.htm");
  EXPECT_EQ(LocalPathOf("file:///tmp/a%20b.htm"), "/tmp/a b.htm");
  EXPECT_EQ(LocalPathOf("FILE:///tmp/x.htm"), "/tmp/x.htm");
  EXPECT_EQ(LocalPathOf("D:\\src\\a.cpp.htm"), "D:\\src\\a.cpp.htm");
  EXPECT_EQ(LocalPathOf("http://www.example.com/"), std::nullopt);
  EXPECT_EQ(LocalPathOf("mailto:someone@example.com"), std::nullopt);
}

struct ExecCase {
  const char* exec;
  const char* command;
  friend void PrintTo(const ExecCase& c, std::ostream* os) { *os << CaseLabel(c.exec); }
};

class PlaceholderTest : public ::testing::TestWithParam<ExecCase> {};

TEST_P(PlaceholderTest, GivesTheCommandWithItsPlaceholder) {
  EXPECT_EQ(WithDocumentPlaceholder(QString::fromUtf8(GetParam().exec)),
            QString::fromUtf8(GetParam().command));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlaceholderTest,
    ::testing::Values(
        ExecCase{"firefox-esr %u", "firefox-esr %1"}, ExecCase{"chromium %U", "chromium %1"},
        ExecCase{"viewer %F", "viewer %1"}, ExecCase{"viewer -- %f", "viewer -- %1"},
        // A quoted placeholder keeps its quotes, so that callers can cut the command before it.
        ExecCase{R"("/opt/My Browser/run" "%u")", R"("/opt/My Browser/run" "%1")"},
        ExecCase{R"("/opt/My  Browser/run" --new-tab "%U" --extra)",
                 R"("/opt/My  Browser/run" --new-tab "%1" --extra)"},
        // Only the first document code becomes the placeholder; the others and the codes for
        // icons, names and the entry itself go, with words that held nothing else.
        ExecCase{"app %f %u --icon %i %c %k", "app %1 --icon"},
        ExecCase{"app --name=%c %u", "app --name= %1"},
        ExecCase{"app %d %D %n %N %v %m \"%i\" %U", "app %1"},
        // "%%" is a literal percent sign, also next to a placeholder.
        ExecCase{"app --zoom=100%% %u", "app --zoom=100% %1"}, ExecCase{"app %%u", "app %u"},
        // An escaped quote inside quotes does not end them.
        ExecCase{R"(sh -c "echo \" %u \"" %u)", R"(sh -c "echo \" %1 \"")"},
        // No placeholder at all: the command as it stands.
        ExecCase{"   browser   --private   ", "browser --private"},
        ExecCase{"浏览器 %u", "浏览器 %1"}));

class RunTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
  QTemporaryDir dir_;
};

TEST_F(RunTest, StartsARealProgram) {
  EXPECT_EQ(Shell::Desktop().Run("/bin/true"), kShellSuccess);
  EXPECT_EQ(Shell::Desktop().Run("true --ignored"), kShellSuccess);
}

TEST_F(RunTest, PassesQuotedArgumentsWithoutAShell) {
  const QString program = dir_.filePath("with space/record");
  WriteFile(program, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0.log\"\n",
            testing::kExecutable);
  const int code = Shell::Desktop().Run(
      "\"" + program + "\"  http://www.example.com/?a=1&b=2 \"two words\" '$HOME' ;x |y");
  EXPECT_EQ(code, kShellSuccess);
  ASSERT_TRUE(WaitFor([&] { return QFileInfo::exists(program + ".log"); }));
  EXPECT_EQ(ReadFile(program + ".log"),
            "http://www.example.com/?a=1&b=2\ntwo words\n$HOME\n;x\n|y\n");
}

TEST_F(RunTest, NamesWhyAProgramCannotStart) {
  EXPECT_EQ(Shell::Desktop().Run(""), 2);
  EXPECT_EQ(Shell::Desktop().Run("   "), 2);
  EXPECT_EQ(Shell::Desktop().Run("\"\" x"), 2);
  EXPECT_EQ(Shell::Desktop().Run("\"unclosed x"), 2);
  EXPECT_EQ(Shell::Desktop().Run("tintra-no-such-program-here http://x/"), 2);
  EXPECT_EQ(Shell::Desktop().Run(dir_.filePath("missing") + " x"), 2);
  EXPECT_EQ(Shell::Desktop().Run(dir_.path()), 5);
  const QString plain = dir_.filePath("plain.txt");
  WriteFile(plain, "not a program", QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  EXPECT_EQ(Shell::Desktop().Run(plain), 5);
  const QString broken = dir_.filePath("broken");
  WriteFile(broken,
            QByteArray("\x7f"
                       "ELF\x01\x01 not really",
                       18),
            testing::kExecutable);
  EXPECT_EQ(Shell::Desktop().Run(broken), 11);
}

}  // namespace
}  // namespace tintra::platform
