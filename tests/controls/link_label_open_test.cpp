// A link opened through the real shell in a desktop of the test's own: the window keeps handling
// events while the desktop answers, and each answer ends as the label reports it.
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
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("registered");
    QTest::addColumn<QByteArray>("received");  // what the browser is given; empty: not started
    QTest::addColumn<QString>("reason");       // empty: opened
    QTest::addRow("opened") << "http://example.org/" << true << QByteArray("http://example.org/")
                            << QString();
    // The scheme has no program; the one for .htm documents is started with the url.
    QTest::addRow("no program for the scheme, the .htm one takes it")
        << "gopher://example.org/" << true << QByteArray("gopher://example.org/") << QString();
    QTest::addRow("no program, none for .htm either")
        << "http://example.org/" << false << QByteArray()
        << "There is no application associated\nwith the given filename extension.";
  }

  void AnswerComesWhileTheWindowRuns() {
    QFETCH(QString, url);
    QFETCH(bool, registered);
    QFETCH(QByteArray, received);
    QFETCH(QString, reason);
    tintra::testing::FakeDesktop desktop;
    if (!registered) QVERIFY(desktop.Unregister());
    RecorderBoxes boxes;
    platform::ScopedService<platform::MessageBoxes> use_boxes(boxes);
    QWidget top;
    auto* label = new CLinkLabel(url, &top);
    label->setGeometry(10, 10, 200, 30);
    top.show();
    QVERIFY(QTest::qWaitForWindowExposed(&top));

    QTest::mouseClick(label, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    // The click came back before the desktop answered.
    QVERIFY(boxes.events.isEmpty());
    QVERIFY(!label->IsVisited());

    if (reason.isEmpty()) {
      QTRY_VERIFY(label->IsVisited());
      QTRY_COMPARE(desktop.Received(), received);
      QVERIFY(boxes.events.isEmpty());
      return;
    }
    QTRY_COMPARE(boxes.events, QStringList({"beep", "Unable to open hyperlink:\n\n" + reason}));
    QVERIFY(!label->IsVisited());
    QCOMPARE(desktop.Received(), received);
  }
};

QTEST_MAIN(LinkLabelOpenTest)
#include "link_label_open_test.moc"
