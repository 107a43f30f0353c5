#include "platform/qt/desktop_entry.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

#include "tests/platform_qt/test_support.h"

namespace tintra::platform {
namespace {

struct ExecCase {
  const char* exec;
  const char* command;
  friend void PrintTo(const ExecCase& c, std::ostream* os) { *os << CaseLabel(c.exec); }
};

class ExecToCommandLineTest : public ::testing::TestWithParam<ExecCase> {};

TEST_P(ExecToCommandLineTest, GivesTheCommandWithItsPlaceholder) {
  EXPECT_EQ(ExecToCommandLine(QString::fromUtf8(GetParam().exec)),
            QString::fromUtf8(GetParam().command));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExecToCommandLineTest,
    ::testing::Values(
        ExecCase{"firefox-esr %u", "firefox-esr %1"}, ExecCase{"chromium %U", "chromium %1"},
        ExecCase{"viewer %F", "viewer %1"}, ExecCase{"viewer -- %f", "viewer -- %1"},
        // A quoted placeholder keeps its quotes, so that callers can cut the command before it.
        ExecCase{R"("/opt/My Browser/run" "%u")", R"("/opt/My Browser/run" "%1")"},
        ExecCase{R"("/opt/My Browser/run" --new-tab "%U" --extra)",
                 R"("/opt/My Browser/run" --new-tab "%1" --extra)"},
        // Only the first document code becomes the placeholder; the others and the codes for
        // icons, names and the entry itself go, with arguments that held nothing else.
        ExecCase{"app %f %u --icon %i %c %k", "app %1 --icon"},
        ExecCase{"app --name=%c %u", "app --name= %1"},
        ExecCase{"app %d %D %n %N %v %m %U", "app %1"},
        // "%%" is a literal percent sign, also next to a placeholder.
        ExecCase{"app --zoom=100%% %u", "app --zoom=100% %1"}, ExecCase{"app %%u", "app %u"},
        // Quoting rules of the Exec key: a backslash inside quotes escapes " ` $ \.
        ExecCase{R"(sh -c "echo \"\$1\" \\ \`x\`" %u)", R"(sh -c "echo \"$1\" \ `x`" %1)"},
        ExecCase{R"(app "a b"c)", R"(app "a bc")"},
        // No placeholder at all: the command as it stands.
        ExecCase{"   browser   --private   ", "browser --private"},
        ExecCase{"浏览器 %u", "浏览器 %1"}));

TEST(DesktopEntryExecTest, ReadsExecOfTheMainGroupOnly) {
  const QString entry = QStringLiteral(
      "# Exec=commented-out %u\n"
      "[Desktop Action new-window]\n"
      "Exec=browser --new-window %u\n"
      "\n"
      "[Desktop Entry]\r\n"
      "Name=Browser\r\n"
      "Exec[de]=localised %u\r\n"
      "  Exec =  browser %u  \r\n"
      "TryExec=browser\r\n"
      "[Other Group]\n"
      "Exec=other %u\n");
  EXPECT_EQ(DesktopEntryExec(entry), QStringLiteral("browser %u"));
}

TEST(DesktopEntryExecTest, ResolvesTheStringEscapes) {
  EXPECT_EQ(DesktopEntryExec("[Desktop Entry]\nExec=a\\sb\\tc\\\\d \\\"e\\\" \\$\n"),
            QStringLiteral("a b\tc\\d \\\"e\\\" \\$"));
  // The file form of a quoted argument holding one backslash: four of them.
  EXPECT_EQ(DesktopEntryCommand("[Desktop Entry]\nExec=app \"C:\\\\\\\\x\" %u\n"),
            QStringLiteral("app C:\\x %1"));
}

TEST(DesktopEntryExecTest, IsEmptyWithoutAnExecInTheMainGroup) {
  EXPECT_EQ(DesktopEntryExec(""), std::nullopt);
  EXPECT_EQ(DesktopEntryExec("[Desktop Entry]\nName=No command\n"), std::nullopt);
  EXPECT_EQ(DesktopEntryExec("[Desktop Entry]\nExec=   \n"), std::nullopt);
  EXPECT_EQ(DesktopEntryExec("Exec=before any group %u\n[Desktop Entry]\nName=x\n"), std::nullopt);
  EXPECT_EQ(DesktopEntryExec("[Desktop Action x]\nExec=x %u\n"), std::nullopt);
  EXPECT_EQ(DesktopEntryCommand("[Desktop Entry]\nExec=%i %c\n"), std::nullopt);
}

TEST(ReadDesktopEntryCommandTest, ReadsAnEntryFileInUtf8) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath("web.desktop");
  testing::WriteFile(path,
                     "[Desktop Entry]\nType=Application\nName=网页\n"
                     "Exec=\"/opt/网页 浏览/run\" \"%U\"\n");
  EXPECT_EQ(ReadDesktopEntryCommand(path), QStringLiteral("\"/opt/网页 浏览/run\" \"%1\""));
  EXPECT_EQ(ReadDesktopEntryCommand(dir.filePath("missing.desktop")), std::nullopt);
}

}  // namespace
}  // namespace tintra::platform
