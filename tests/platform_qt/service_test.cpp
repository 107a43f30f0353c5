#include "platform/qt/service.h"

#include <gtest/gtest.h>

#include <QStringList>
#include "tests/platform_qt/test_support.h"

#include "platform/qt/message_boxes.h"
#include "platform/qt/shell.h"

namespace tintra::platform {
namespace {

class RecordingShell : public Shell {
 public:
  void Open(const QString& target, QObject*, OpenDone done) override {
    opened << target;
    done(2);
  }
  std::optional<QString> HtmlDocumentCommand() override { return "browser \"%1\""; }
  int Run(const QString&) override { return 31; }
  QStringList opened;
};

TEST(ServiceTest, AScopedImplementationReplacesTheDesktopOneForItsScope) {
  Shell& desktop = Shell::Desktop();
  EXPECT_EQ(&Service<Shell>::Get(), &desktop);
  {
    RecordingShell recorder;
    ScopedService<Shell> use(recorder);
    EXPECT_EQ(&Service<Shell>::Get(), &recorder);
    int answer = 0;
    Service<Shell>::Get().Open("mailto:someone@example.com", nullptr,
                               [&](int code) { answer = code; });
    EXPECT_EQ(answer, 2);
    EXPECT_EQ(recorder.opened, QStringList{"mailto:someone@example.com"});
    // Each interface has its own slot.
    EXPECT_EQ(&Service<MessageBoxes>::Get(), &MessageBoxes::Desktop());
  }
  EXPECT_EQ(&Service<Shell>::Get(), &desktop);
}

}  // namespace
}  // namespace tintra::platform
