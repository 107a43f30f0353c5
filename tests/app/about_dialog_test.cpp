// The About dialog as a user meets it: its texts and icon, the two links with their targets and
// tooltips, always underlined, the outlined OK button, and the keys that close it.
#include <QLabel>
#include <QtTest>
#include <algorithm>

#include "app/about_dialog.h"
#include "controls/link_label.h"
#include "controls/outline_hover_button.h"
#include "controls/tooltip_text.h"
#include "main_dialog_support.h"
#include "platform/qt/dialog_units.h"
#include "res/resources.h"

using tintra::ButtonColor;
using tintra::CAboutDlg;
using tintra::CLinkLabel;
using tintra::COutlineHoverButton;
using tintra::UnderlineMode;
namespace platform = tintra::platform;

namespace {

struct Dialog {
  CAboutDlg dialog;

  Dialog() { dialog.show(); }

  template <typename T>
  T* Find(const char* name) {
    T* child = dialog.findChild<T*>(QString(name));
    if (child == nullptr) qFatal("no control named %s", name);
    return child;
  }
  CLinkLabel* Site() { return Find<CLinkLabel>("siteLink"); }
  CLinkLabel* Mail() { return Find<CLinkLabel>("mailLink"); }
  COutlineHoverButton* Ok() { return Find<COutlineHoverButton>("okButton"); }

  // The texts of the plain labels, links excluded.
  QStringList Texts() {
    QStringList texts;
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
      if (qobject_cast<CLinkLabel*>(label) == nullptr && !label->text().isEmpty()) {
        texts.append(label->text());
      }
    }
    return texts;
  }
};

QColor Lightened(QColor face, int offset) {
  int applied = offset;
  for (int channel : {face.red(), face.green(), face.blue()}) {
    applied = std::min(applied, channel + offset <= 255 ? offset : 255 - channel);
  }
  return QColor(face.red() + applied, face.green() + applied, face.blue() + applied);
}

bool HasHan(const QString& text) {
  for (QChar c : text) {
    if (c.script() == QChar::Script_Han) return true;
  }
  return false;
}

}  // namespace

class AboutDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void TitleTextsAndIcon() {
    Dialog d;
    QCOMPARE(d.dialog.windowTitle(), QString("关于 Tintra代码着色器..."));
    const QStringList texts = d.Texts();
    QCOMPARE(texts.size(), 4);
    QVERIFY(texts.contains("Tintra代码着色器 v0.35"));
    // The line under the title and the two thank-you lines are Chinese sentences of their own.
    for (const QString& text : texts) QVERIFY2(HasHan(text), qPrintable(text));
    QCOMPARE(QSet<QString>(texts.begin(), texts.end()).size(), 4);

    const platform::DialogUnits units(platform::DialogFont());
    QCOMPARE(d.dialog.size(), units.MapSize(235, 88));
    QLabel* icon = d.Find<QLabel>("appIcon");
    // At its own 32 x 32 size, not stretched to the template's box.
    QCOMPARE(icon->geometry(), QRect(units.X(11), units.Y(11), 32, 32));
    QCOMPARE(icon->pixmap().toImage(), tintra::res::IconResource(tintra::res::kAppIcon).toImage());
  }

  void LinksLeadToTheAuthor() {
    Dialog d;
    QCOMPARE(d.Site()->Url(), QString("http://www.orvel.net/"));
    QCOMPARE(d.Mail()->Url(), QString("mailto:orvel@orvel.net"));
    QCOMPARE(d.Mail()->text(), QString("orvel@orvel.net"));
    QVERIFY(!d.Site()->text().isEmpty());
    QVERIFY(d.Site()->text() != d.Site()->Url());
    // The tooltips show where a link leads, not what it says.
    QCOMPARE(d.Site()->toolTip(), tintra::PlainTooltip("http://www.orvel.net/"));
    QCOMPARE(d.Mail()->toolTip(), tintra::PlainTooltip("mailto:orvel@orvel.net"));
  }

  void LinksAreAlwaysUnderlinedAndFitTheirText() {
    Dialog d;
    const platform::DialogUnits units(platform::DialogFont());
    const struct {
      CLinkLabel* link;
      int x, y;
    } links[] = {{d.Site(), 7, 51}, {d.Mail(), 7, 63}};
    for (const auto& l : links) {
      QCOMPARE(l.link->Mode(), UnderlineMode::UnderlineAlways);
      QVERIFY(l.link->font().underline());
      QCOMPARE(l.link->font().family(), d.dialog.font().family());
      QCOMPARE(l.link->pos(), QPoint(units.X(l.x), units.Y(l.y)));
      QCOMPARE(l.link->width(),
               QFontMetrics(l.link->UnderlinedFont()).horizontalAdvance(l.link->text()));
      QVERIFY(!l.link->IsVisited());
    }
    // Still underlined after the pointer has come and gone.
    CLinkLabel* site = d.Site();
    QTest::mouseMove(site, QPoint(2, 2));
    QTRY_VERIFY(site->IsHovered());
    QTest::mouseMove(&d.dialog, QPoint(d.dialog.width() - 2, d.dialog.height() - 2));
    QTRY_VERIFY(!site->IsHovered());
    QVERIFY(site->font().underline());
  }

  void OkButtonSetUp() {
    Dialog d;
    COutlineHoverButton* ok = d.Ok();
    QCOMPARE(ok->text(), QString("确定(&O)"));
    QVERIFY(ok->isDefault());
    QVERIFY(ok->IsRounded());
    QVERIFY(ok->HasIcons());
    QCOMPARE(ok->IconSize(COutlineHoverButton::kHoverIcon), QSize(32, 32));
    QCOMPARE(ok->IconSize(COutlineHoverButton::kIdleIcon), QSize());
    QCOMPARE(ok->TooltipText(), QString("看完啦！"));
    QVERIFY(ok->IsTooltipActive());
    const QColor face = ok->Color(ButtonColor::IdleBackground);
    QCOMPARE(ok->Color(ButtonColor::HoverBackground), Lightened(face, 30));
    const platform::DialogUnits units(platform::DialogFont());
    QCOMPARE(ok->geometry(), units.Map(158, 7, 70, 25));
  }

  void KeysThatCloseIt_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("result");
    QTest::newRow("enter") << int(Qt::Key_Return) << int(QDialog::Accepted);
    QTest::newRow("keypad enter") << int(Qt::Key_Enter) << int(QDialog::Accepted);
    QTest::newRow("escape") << int(Qt::Key_Escape) << int(QDialog::Rejected);
  }

  void KeysThatCloseIt() {
    QFETCH(int, key);
    QFETCH(int, result);
    Dialog d;
    QVERIFY(QTest::qWaitForWindowExposed(&d.dialog));
    d.dialog.setResult(-1);
    QTest::keyClick(&d.dialog, Qt::Key(key));
    QTRY_VERIFY(!d.dialog.isVisible());
    QCOMPARE(d.dialog.result(), result);
  }

  // Tab reaches both links after OK; Enter and Space open the one with the focus and leave the
  // dialog open, Enter on OK still closes it.
  void LinksAreTabStopsThatEnterAndSpaceOpen() {
    tintra::testing::RecordingShell shell;
    platform::ScopedService<platform::Shell> use_shell(shell);
    Dialog d;
    QVERIFY(QTest::qWaitForWindowActive(&d.dialog));
    QCOMPARE(d.dialog.focusWidget(), d.Ok());
    QTest::keyClick(d.dialog.focusWidget(), Qt::Key_Tab);
    QCOMPARE(d.dialog.focusWidget(), d.Site());
    QTest::keyClick(d.dialog.focusWidget(), Qt::Key_Return);
    QTest::keyClick(d.dialog.focusWidget(), Qt::Key_Tab);
    QCOMPARE(d.dialog.focusWidget(), d.Mail());
    QTest::keyClick(d.dialog.focusWidget(), Qt::Key_Space);
    QCOMPARE(shell.opened, QStringList({d.Site()->Url(), d.Mail()->Url()}));
    QVERIFY(d.Mail()->Url().startsWith("mailto:"));
    QVERIFY(d.dialog.isVisible());
    QTest::keyClick(d.dialog.focusWidget(), Qt::Key_Tab);
    QCOMPARE(d.dialog.focusWidget(), d.Ok());
    QTest::keyClick(d.dialog.focusWidget(), Qt::Key_Return);
    QTRY_VERIFY(!d.dialog.isVisible());
    QCOMPARE(d.dialog.result(), int(QDialog::Accepted));
  }

  void OkButtonCloses() {
    Dialog d;
    QTest::mouseClick(d.Ok(), Qt::LeftButton);
    QVERIFY(!d.dialog.isVisible());
    QCOMPARE(d.dialog.result(), int(QDialog::Accepted));
  }
};

QTEST_MAIN(AboutDialogTest)
#include "about_dialog_test.moc"
