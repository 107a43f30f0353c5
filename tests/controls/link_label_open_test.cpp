// A link opened through the real shell and a fake xdg-open that answers only when the test lets
// it: the window keeps handling events meanwhile, and each answer ends as the label reports it.
#include <QTimer>
#include <QtTest>

#include "controls/link_label.h"
#include "platform/qt/message_boxes.h"
#include "platform/qt/service.h"
#include "tests/controls/fake_desktop.h"

using tintra::CLinkLabel;
namespace platform = tintra::platform;

namespace {

class RecorderBoxes : public platform::MessageBoxes {
 public:
  QStringList events;  // "beep" and the texts of the boxes, in order

  void Show(QWidget*, const QString& text, const QString&, platform::MessageIcon) override {
    events.append(text);
  }
  void Beep() override { events.append("beep"); }
};

}  // namespace

class LinkLabelOpenTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QCoreApplication::setApplicationName("tintra"); }

  void AnswerComesWhileTheWindowRuns_data() {
    QTest::addColumn<int>("exit");
    QTest::addColumn<QString>("reason");  // empty: opened
    QTest::addRow("opened") << 0 << QString();
    QTest::addRow("no program, none for .htm either")
        << 3 << "There is no application associated\nwith the given filename extension.";
    QTest::addRow("program failed") << 4 << "The filename association is\nincomplete or invalid.";
    QTest::addRow("bad arguments") << 1 << "Unknown Error (1) occurred.";
  }

  void AnswerComesWhileTheWindowRuns() {
    QFETCH(int, exit);
    QFETCH(QString, reason);
    tintra::testing::FakeDesktop desktop;
    desktop.SetExitCode(exit);
    RecorderBoxes boxes;
    platform::ScopedService<platform::MessageBoxes> use_boxes(boxes);
    QWidget top;
    auto* label = new CLinkLabel("http://example.org/", &top);
    label->setGeometry(10, 10, 200, 30);
    top.show();
    QVERIFY(QTest::qWaitForWindowExposed(&top));

    QTest::mouseClick(label, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    QVERIFY(boxes.events.isEmpty());
    QVERIFY(!label->IsVisited());
    bool fired = false;
    QTimer::singleShot(0, &top, [&] {
      fired = true;
      desktop.Release();
    });
    QTRY_VERIFY(fired);
    QTRY_COMPARE(desktop.Received(), QByteArray("http://example.org/"));

    if (reason.isEmpty()) {
      QTRY_VERIFY(label->IsVisited());
      QVERIFY(boxes.events.isEmpty());
      return;
    }
    QTRY_COMPARE(boxes.events, QStringList({"beep", "Unable to open hyperlink:\n\n" + reason}));
    QVERIFY(!label->IsVisited());
  }
};

QTEST_MAIN(LinkLabelOpenTest)
#include "link_label_open_test.moc"
