// Finding the program registered for HTML documents in a desktop set up inside a scratch
// folder: its own config and data homes, mimeapps.list and desktop entries.
#include <gtest/gtest.h>
#include <QTemporaryDir>

#include "platform/qt/mime_default.h"
#include "platform/qt/shell.h"
#include "tests/platform_qt/test_support.h"

namespace tintra::platform {
namespace {

using testing::ScopedEnv;
using testing::WriteFile;

class HtmlCommandTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

  QString Path(const QString& relative) const { return dir_.filePath(relative); }
  QByteArray Env(const QString& relative) const { return Path(relative).toUtf8(); }

  void Register(const QString& list, const QByteArray& ids) {
    WriteFile(Path(list),
              "[Added Associations]\ntext/html=added.desktop;\n\n"
              "[Default Applications]\ntext/plain=editor.desktop\ntext/html=" +
                  ids + "\n");
  }
  void Install(const QString& entry, const QByteArray& exec) {
    WriteFile(Path(entry), "[Desktop Entry]\nType=Application\nName=Web\nExec=" + exec + "\n");
  }

  QTemporaryDir dir_;
  ScopedEnv desktop_{"XDG_CURRENT_DESKTOP", "X-Generic"};
  ScopedEnv config_home_{"XDG_CONFIG_HOME", Env("config")};
  ScopedEnv config_dirs_{"XDG_CONFIG_DIRS", Env("etc/xdg")};
  ScopedEnv data_home_{"XDG_DATA_HOME", Env("data")};
  ScopedEnv data_dirs_{"XDG_DATA_DIRS", Env("usr/share")};
};

TEST_F(HtmlCommandTest, GivesTheRegisteredProgramWithItsPlaceholder) {
  Register("config/mimeapps.list", "web-browser.desktop;");
  Install("usr/share/applications/web-browser.desktop",
          "\"/opt/Web Browser/browser\" --new-window \"%u\" %i");
  EXPECT_EQ(DefaultDesktopEntry("text/html"), "web-browser.desktop");
  EXPECT_EQ(Shell::Desktop().HtmlDocumentCommand(),
            QStringLiteral("\"/opt/Web Browser/browser\" --new-window \"%1\""));
}

TEST_F(HtmlCommandTest, XdgMimeAnswersForAnEntryWhoseProgramIsInstalled) {
  // xdg-mime takes the program as the Exec line's first word, quotes and all, so
  // neither quotes nor blanks here.
  const QString browser = Path("bin/web-browser");
  WriteFile(browser, "#!/bin/sh\n", testing::kExecutable);
  // xdg-mime passes over the user's list, whose entry has lost its program.
  Register("config/mimeapps.list", "gone.desktop");
  Register("etc/xdg/mimeapps.list", "web.desktop");
  Install("usr/share/applications/gone.desktop", "tintra-no-such-browser %u");
  Install("usr/share/applications/web.desktop", browser.toUtf8() + " %u");
  EXPECT_EQ(XdgMimeDefault("text/html"), "web.desktop");
  EXPECT_EQ(Shell::Desktop().HtmlDocumentCommand(), browser + " %1");
  // The lists alone take the first installed entry, whatever its program.
  EXPECT_EQ(DefaultDesktopEntryFromLists("text/html"), "gone.desktop");
}

TEST_F(HtmlCommandTest, TheUsersEntryHidesTheSystemOne) {
  Register("config/mimeapps.list", "web.desktop");
  Install("usr/share/applications/web.desktop", "system-browser %u");
  Install("data/applications/web.desktop", "my-browser %U");
  EXPECT_EQ(Shell::Desktop().HtmlDocumentCommand(), QStringLiteral("my-browser %1"));
}

TEST_F(HtmlCommandTest, IsEmptyWhenNothingUsableIsRegistered) {
  EXPECT_EQ(Shell::Desktop().HtmlDocumentCommand(), std::nullopt);
  Register("config/mimeapps.list", "not-installed.desktop");
  EXPECT_EQ(Shell::Desktop().HtmlDocumentCommand(), std::nullopt);
  Install("data/applications/not-installed.desktop", "");
  EXPECT_EQ(Shell::Desktop().HtmlDocumentCommand(), std::nullopt);
}

TEST_F(HtmlCommandTest, ReadsTheListsItselfWhenXdgMimeIsMissing) {
  ScopedEnv path("PATH", Env("empty"));
  Register("data/applications/mimeapps.list", "gone.desktop;kde4-web.desktop;");
  Install("usr/share/applications/kde4/web.desktop", "konqueror %u");
  EXPECT_EQ(DefaultDesktopEntry("text/html"), "kde4-web.desktop");
  EXPECT_EQ(Shell::Desktop().HtmlDocumentCommand(), QStringLiteral("konqueror %1"));
}

TEST_F(HtmlCommandTest, ListsAreReadInTheirOrderOfPrecedence) {
  Install("data/applications/a.desktop", "a %u");
  Install("data/applications/b.desktop", "b %u");
  Install("data/applications/c.desktop", "c %u");
  WriteFile(Path("usr/share/applications/defaults.list"),
            "[Default Applications]\ntext/html=c.desktop\n");
  EXPECT_EQ(DefaultDesktopEntryFromLists("text/html"), "c.desktop");
  Register("etc/xdg/mimeapps.list", "b.desktop");
  EXPECT_EQ(DefaultDesktopEntryFromLists("text/html"), "b.desktop");
  Register("config/x-generic-mimeapps.list", "a.desktop");
  EXPECT_EQ(DefaultDesktopEntryFromLists("text/html"), "a.desktop");
  EXPECT_EQ(DefaultDesktopEntryFromLists("text/plain"), "");
}

TEST_F(HtmlCommandTest, LocatesEntriesInTheDataFolders) {
  Install("usr/share/applications/web.desktop", "x %u");
  EXPECT_EQ(LocateDesktopEntry("web.desktop"), Path("usr/share/applications/web.desktop"));
  EXPECT_EQ(LocateDesktopEntry("other.desktop"), "");
  EXPECT_EQ(LocateDesktopEntry("../applications/web.desktop"), "");
  EXPECT_EQ(ApplicationsFolders().mid(0, 2),
            (QStringList{Path("data/applications"), Path("usr/share/applications")}));
}

}  // namespace
}  // namespace tintra::platform
