// Choosing the window system before Qt starts: Wayland asked for without Qt's plugin for it.
#include "platform/qt/platform_plugin.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>
#include <cctype>
#include <string>

#include "tests/platform_qt/test_support.h"

namespace tintra::platform {
namespace {

struct PlatformCase {
  const char* requested;
  bool display_set;
  bool plugin_installed;
  PlatformChoice choice;
};

class ChoosePlatformTest : public ::testing::TestWithParam<PlatformCase> {};

TEST_P(ChoosePlatformTest, FallsBackOnlyWhereQtWouldAbort) {
  const PlatformCase& c = GetParam();
  EXPECT_EQ(ChoosePlatform(QString::fromUtf8(c.requested), c.display_set, c.plugin_installed),
            c.choice);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChoosePlatformTest,
    ::testing::Values(PlatformCase{"wayland", true, true, PlatformChoice::kKeep},
                      PlatformCase{"wayland", true, false, PlatformChoice::kUseX11},
                      PlatformCase{"wayland", false, false, PlatformChoice::kRefuse},
                      PlatformCase{"wayland-egl", true, false, PlatformChoice::kUseX11},
                      PlatformCase{"wayland;wayland-egl", false, false, PlatformChoice::kRefuse},
                      // Qt goes down a list by itself.
                      PlatformCase{"wayland;xcb", false, false, PlatformChoice::kKeep},
                      PlatformCase{"xcb", false, false, PlatformChoice::kKeep},
                      PlatformCase{"offscreen", false, false, PlatformChoice::kKeep},
                      PlatformCase{"", false, false, PlatformChoice::kKeep}),
    [](const ::testing::TestParamInfo<PlatformCase>& row) {
      std::string label = "asks_";
      for (const char* c = row.param.requested; *c; ++c) label += std::isalnum(*c) ? *c : '_';
      return label + (row.param.display_set ? "_display" : "") +
             (row.param.plugin_installed ? "_plugin" : "") + "_" + std::to_string(row.index);
    });

TEST(WaylandPluginTest, LooksInThePlatformsFolderOfEachPluginFolder) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString without = dir.filePath("without");
  const QString with = dir.filePath("with");
  testing::WriteFile(without + "/platforms/libqxcb.so", "");
  testing::WriteFile(without + "/libqwayland-generic.so", "");  // not where Qt looks
  testing::WriteFile(with + "/platforms/libqwayland-generic.so", "");
  EXPECT_FALSE(WaylandPluginIn({}));
  EXPECT_FALSE(WaylandPluginIn({without, dir.filePath("missing")}));
  EXPECT_TRUE(WaylandPluginIn({without, with}));
}

TEST(WaylandPluginTest, QtsOwnFolderIsSearchedAfterQtPluginPath) {
  testing::ScopedEnv path("QT_PLUGIN_PATH", "/first:/second");
  const QStringList folders = QtPluginFolders();
  ASSERT_EQ(folders.size(), 3);
  EXPECT_EQ(folders[0], "/first");
  EXPECT_EQ(folders[1], "/second");
}

TEST(WaylandPluginTest, TheMessageNamesThePackageInOneLine) {
  const QString message = MissingWaylandPluginMessage();
  EXPECT_TRUE(message.contains("qt6-wayland"));
  EXPECT_FALSE(message.contains(u'\n'));
}

}  // namespace
}  // namespace tintra::platform
