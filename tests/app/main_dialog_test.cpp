// The main dialog as it starts, looks and ends: the template's controls with their captions,
// ids, places and tab order, the hover buttons' set-up, the state of a fresh start, the settings
// read at start and written once whichever way the dialog ends, the keyboard, and the About and
// settings dialogs it opens.
#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

#include "app/about_dialog.h"
#include "app/edit_box/direct_text_edit.h"
#include "app/main_dialog/colorizer_dialog.h"
#include "app/settings_dialog.h"
#include "controls/outline_hover_button.h"
#include "main_dialog_support.h"
#include "platform/qt/dialog_units.h"

using tintra::CAboutDlg;
using tintra::CColorizerDlg;
using tintra::CDirectTextEdit;
using tintra::CHoverButton;
using tintra::COutlineHoverButton;
using tintra::CSettingsDlg;
using tintra::main_dialog::ControlId;
using tintra::platform::MessageIcon;
using namespace tintra::testing;

namespace {

const QString kCaption = QStringLiteral("Tintra代码着色器 by Orvel");

// The lines of a settings file written from the defaults, in their order.
const QStringList kDefaultIniLines = {"[COLORS]",
                                      "Keyword=FF0000",
                                      "Macro=0000FF",
                                      "Register=008080",
                                      "Quotation=FF00FF",
                                      "Comment=008000",
                                      "LineNum=808080",
                                      "[MISC]",
                                      "Change_Tab_To_Space=1",
                                      "Change_Space_To_Nbsp=1",
                                      "Change_CRLF_To_Br=1",
                                      "TAB_SPACE=4",
                                      "LINE_NUM_INDENT=2"};

QStringList NonEmptyLines(const QString& path) {
  QStringList lines = QString::fromUtf8(ReadBytes(path)).split(QRegularExpression("\r?\n"));
  lines.removeAll(QString());
  return lines;
}

template <typename Control = QWidget>
Control* Find(QWidget& dialog, ControlId id) {
  return FindControl<Control>(&dialog, id);
}

// Runs `handle` on the modal window that opens while `trigger` runs (or soon after it), then
// returns the window's class name, or "" when none opened.
QString WithModalWindow(const std::function<void()>& trigger,
                        const std::function<void(QWidget*)>& handle) {
  QString seen;
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || modal->inherits("tintra::CColorizerDlg")) return;
    seen = QString::fromLatin1(modal->metaObject()->className());
    poll.stop();
    handle(modal);
  });
  poll.start();
  trigger();
  // The window may open after the trigger returns (a mnemonic clicks ~100 ms later).
  if (!QTest::qWaitFor([&] { return !seen.isEmpty(); }, 3000)) return QString();
  return seen;
}

void Close(QWidget* window) {
  static_cast<QDialog*>(window)->reject();
}

struct ControlRow {
  ControlId id;
  const char* kind;
  const char* caption;
  int x, y, w, h;
};

// The template: every control with an id, its kind, caption and rectangle in dialog units.
const ControlRow kTemplate[] = {
    {ControlId::SourcePath, "QLineEdit", "", 66, 21, 204, 14},
    {ControlId::Browse, "tintra::COutlineHoverButton", "", 281, 17, 19, 14},
    {ControlId::OutputPath, "QLineEdit", "", 66, 43, 204, 14},
    {ControlId::OpenOutput, "tintra::COutlineHoverButton", "", 281, 40, 19, 14},
    {ControlId::DialectHtml, "QRadioButton", "使用&HTML标签", 36, 69, 64, 10},
    {ControlId::DialectUbb, "QRadioButton", "使用&UBB标签", 132, 69, 60, 10},
    {ControlId::LineNumbers, "tintra::CHoverButton", "(&S)显示行号", 224, 69, 60, 10},
    {ControlId::ModeFile, "QRadioButton", "通过文件转换(&F)", 36, 86, 76, 10},
    {ControlId::ModeDirect, "QRadioButton", "直接转换(&D)", 132, 86, 60, 10},
    {ControlId::SourceType, "QComboBox", "", 243, 85, 41, 30},
    {ControlId::About, "tintra::COutlineHoverButton", "关于(&A)", 24, 119, 70, 20},
    {ControlId::Convert, "tintra::COutlineHoverButton", "转换(&T)", 124, 117, 70, 25},
    {ControlId::Settings, "tintra::CHoverButton", "设置(&C)", 224, 119, 70, 20},
    {ControlId::DirectText, "tintra::CDirectTextEdit", "", 7, 152, 306, 78},
};

QString CaptionOf(QWidget* control) {
  if (auto* button = qobject_cast<QAbstractButton*>(control)) return button->text();
  return QString();
}

}  // namespace

class MainDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void TemplateControlsStandWhereTheTemplatePutsThem() {
    TemporaryCurrentDir cwd;
    Desktop desktop;
    CColorizerDlg dialog;
    const tintra::platform::DialogUnits units(dialog.font());
    QCOMPARE(dialog.size(), units.MapSize(320, 240));
    QCOMPARE(dialog.size(), QSize(480, 360));
    for (const ControlRow& row : kTemplate) {
      QWidget* control = Find(dialog, row.id);
      QVERIFY2(control != nullptr, qPrintable(tintra::main_dialog::ObjectNameOf(row.id)));
      QCOMPARE(control->metaObject()->className(), row.kind);
      QCOMPARE(CaptionOf(control), QString::fromUtf8(row.caption));
      const QRect mapped = units.Map(row.x, row.y, row.w, row.h);
      QCOMPARE(control->pos(), mapped.topLeft());
      // The icon buttons shrink to their icon, the closed list to its font.
      if (row.id == ControlId::Browse || row.id == ControlId::OpenOutput) {
        QCOMPARE(control->size(), QSize(32, 32));
      } else if (row.id == ControlId::SourceType) {
        QCOMPARE(control->width(), mapped.width());
      } else {
        QCOMPARE(control->size(), mapped.size());
      }
    }
    QCOMPARE(dialog.findChild<QGroupBox*>()->title(), QStringLiteral("设置"));
    QStringList labels;
    for (QLabel* label : dialog.findChildren<QLabel*>()) labels.append(label->text());
    QCOMPARE(labels, QStringList({"源 文 件：", "输出文件：", "类型"}));
    auto* types = Find<QComboBox>(dialog, ControlId::SourceType);
    QVERIFY(types->count() >= 3);
    QCOMPARE(types->itemText(0) + types->itemText(1) + types->itemText(2),
             QStringLiteral("ASMC++C"));
    // The open list shows every label whole, however narrow the closed box is.
    int widest = 0;
    for (int i = 0; i < types->count(); ++i) {
      widest = std::max(widest, types->view()->fontMetrics().horizontalAdvance(types->itemText(i)));
    }
    QVERIFY(types->view()->minimumWidth() >= widest);
  }

  void PastedTabsStopEveryEightAverageCharacters() {
    TemporaryCurrentDir cwd;
    Desktop desktop;
    CColorizerDlg dialog;
    const tintra::platform::DialogUnits units(dialog.font());
    auto* box = Find<CDirectTextEdit>(dialog, ControlId::DirectText);
    QCOMPARE(box->tabStopDistance(), 8.0 * units.AverageCharWidth());
    QCOMPARE(box->tabStopDistance(), 48.0);
  }

  void TabOrderFollowsTheTemplate() {
    TemporaryCurrentDir cwd;
    Desktop desktop;
    CColorizerDlg dialog;
    QStringList order;
    QWidget* at = Find(dialog, ControlId::SourcePath);
    do {
      if (!at->objectName().isEmpty() && (at->focusPolicy() & Qt::TabFocus)) {
        order.append(at->objectName());
      }
      at = at->nextInFocusChain();
    } while (at != Find(dialog, ControlId::SourcePath));
    QCOMPARE(order, QStringList({"1003", "1005", "1004", "1008", "1006", "1007", "1009", "1040",
                                 "1041", "1042", "1010", "1001", "1011", "1000"}));
  }

  void FreshStartIsHtmlFileModeWithoutLineNumbers() {
    TemporaryCurrentDir cwd;
    Desktop desktop;
    CColorizerDlg dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Tintra代码着色器 :: v0.35"));
    QVERIFY(!dialog.windowIcon().pixmap(32).isNull());
    QVERIFY(Find<QRadioButton>(dialog, ControlId::DialectHtml)->isChecked());
    QVERIFY(!Find<QRadioButton>(dialog, ControlId::DialectUbb)->isChecked());
    QVERIFY(Find<QRadioButton>(dialog, ControlId::ModeFile)->isChecked());
    QVERIFY(!Find<QRadioButton>(dialog, ControlId::ModeDirect)->isChecked());
    QCOMPARE(Find<CHoverButton>(dialog, ControlId::LineNumbers)->GetCheck(), 0);
    QCOMPARE(Find<QComboBox>(dialog, ControlId::SourceType)->currentIndex(), 0);
    QVERIFY(!Find(dialog, ControlId::SourceType)->isEnabled());
    QVERIFY(Find(dialog, ControlId::OutputPath)->isEnabled());
    QVERIFY(Find(dialog, ControlId::OpenOutput)->isEnabled());
    QCOMPARE(Find<QLineEdit>(dialog, ControlId::SourcePath)->text(), QString());
    QCOMPARE(Find<QLineEdit>(dialog, ControlId::OutputPath)->text(), QString());
    QCOMPARE(Find<CDirectTextEdit>(dialog, ControlId::DirectText)->toPlainText(), QString());
    QCOMPARE(QApplication::focusWidget(), Find(dialog, ControlId::SourcePath));
    QVERIFY(dialog.acceptDrops());
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
      QVERIFY2(!button->autoDefault() && !button->isDefault(), qPrintable(button->objectName()));
    }
    // The settings file lies in the folder current at start.
    QCOMPARE(QString::fromStdString(dialog.IniPath()), cwd.FilePath("Tintra.ini"));
    QCOMPARE(dialog.Settings(), tintra::ConversionSettings{});
  }

  void HoverButtonsAreSetUpWithIconsTooltipsAndOutlines() {
    TemporaryCurrentDir cwd;
    Desktop desktop;
    CColorizerDlg dialog;
    struct Expected {
      ControlId id;
      const char* tooltip;
      QSize hover_icon;
      bool idle_icon;
      bool rounded;
    };
    const Expected expected[] = {
        {ControlId::LineNumbers, "设置是否需要显示行号", {16, 16}, true, false},
        {ControlId::About, "关于本软件...", {32, 32}, false, true},
        {ControlId::Convert, "开始转换", {32, 32}, false, true},
        {ControlId::Browse, "打开一个源代码文件...", {32, 32}, false, true},
        {ControlId::OpenOutput, "查看着色效果...", {32, 32}, false, true},
        {ControlId::Settings, "参数设置...", {32, 32}, true, false},
    };
    for (const Expected& row : expected) {
      auto* button = Find<CHoverButton>(dialog, row.id);
      const QByteArray name = button->objectName().toLatin1();
      QVERIFY2(button->HasIcons(), name);
      QCOMPARE(button->IconSize(CHoverButton::kHoverIcon), row.hover_icon);
      QCOMPARE(!button->IconSize(CHoverButton::kIdleIcon).isEmpty(), row.idle_icon);
      QCOMPARE(button->TooltipText(), QString::fromUtf8(row.tooltip));
      QVERIFY2(button->IsTooltipActive(), name);
      auto* outlined = qobject_cast<COutlineHoverButton*>(button);
      QCOMPARE(outlined != nullptr && outlined->IsRounded(), row.rounded);
      const bool lightened = row.id != ControlId::LineNumbers;
      QCOMPARE(button->Color(tintra::ButtonColor::HoverBackground) !=
                   button->Color(tintra::ButtonColor::IdleBackground),
               lightened);
    }
    QVERIFY(Find<CHoverButton>(dialog, ControlId::LineNumbers)->IsCheckBox());
  }

  void SettingsAreWrittenAtExitInOrderAndReadOnTheNextStart() {
    TemporaryCurrentDir cwd;
    Desktop desktop;
    const QString ini = cwd.FilePath("Tintra.ini");
    {
      CColorizerDlg first;
      first.show();
      QTest::keyClick(&first, Qt::Key_Escape);
      QVERIFY(!first.isVisible());
    }
    QCOMPARE(NonEmptyLines(ini), kDefaultIniLines);

    WriteBytes(ini, "[colors]\nkeyword=0000ff\n; kept\n[MISC]\nTAB_SPACE=40\n");
    {
      CColorizerDlg second;
      QCOMPARE(second.Settings().m_clrKeyword, 0xFF);
      QCOMPARE(second.Settings().m_nTabSpace, 40);
      QCOMPARE(second.Settings().m_clrMacro, 0xFF);  // missing key: its default
      second.show();
      QTest::keyClick(&second, Qt::Key_Escape);
    }
    const QStringList lines = NonEmptyLines(ini);
    QVERIFY(lines.contains("; kept"));
    QVERIFY(lines.contains("keyword=0000FF") || lines.contains("Keyword=0000FF"));
    QVERIFY(lines.contains("TAB_SPACE=40"));
    QVERIFY(desktop.boxes.shown.isEmpty());
  }

  void TheFileStaysWhereItWasWhenTheCurrentFolderChanges() {
    TemporaryCurrentDir cwd;
    Desktop desktop;
    QTemporaryDir elsewhere;
    {
      CColorizerDlg dialog;
      QDir::setCurrent(elsewhere.path());
      dialog.show();
      QTest::keyClick(&dialog, Qt::Key_Escape);
    }
    QVERIFY(QFile::exists(cwd.FilePath("Tintra.ini")));
    QVERIFY(!QFile::exists(QDir(elsewhere.path()).filePath("Tintra.ini")));
  }

  // Each way out: what ends the dialog, and whether it fades first.
  void EveryWayOutSavesOnce_data() {
    QTest::addColumn<int>("way");
    QTest::newRow("Escape") << 0;
    QTest::newRow("close button") << 3;
    QTest::newRow("Escape in the large box") << 4;
  }

  void EveryWayOutSavesOnce() {
    QFETCH(int, way);
    TemporaryCurrentDir cwd;
    Desktop desktop;
    const QString ini = cwd.FilePath("Tintra.ini");
    auto dialog = std::make_unique<CColorizerDlg>();
    dialog->show();
    QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
    switch (way) {
      case 0:
        QTest::keyClick(dialog.get(), Qt::Key_Escape);
        break;
      case 3:
        dialog->close();
        QVERIFY(dialog->isVisible());  // still fading out
        break;
      case 4:
        QTest::keyClick(Find(*dialog, ControlId::DirectText), Qt::Key_Escape);
        break;
    }
    QTRY_VERIFY(!dialog->isVisible());
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
    QCOMPARE(NonEmptyLines(ini), kDefaultIniLines);
    // Written once: the file removed after the end is not written again.
    QFile::remove(ini);
    QTest::qWait(250);  // a fade that has ended does not end the dialog a second time
    dialog.reset();
    QVERIFY(!QFile::exists(ini));
  }

  void EnterInTheLargeBoxStartsANewLine() {
    TemporaryCurrentDir cwd;
    Desktop desktop;
    CColorizerDlg dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto* box = Find<CDirectTextEdit>(dialog, ControlId::DirectText);
    box->setFocus();
    QTest::keyClicks(box, "a");
    QTest::keyClick(box, Qt::Key_Return);
    QVERIFY(dialog.isVisible());
    QCOMPARE(box->blockCount(), 2);
  }

  void EnterOnAFocusedButtonClicksIt() {
    TemporaryCurrentDir cwd;
    Desktop desktop;
    CColorizerDlg dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QWidget* browse = Find(dialog, ControlId::Browse);
    browse->setFocus();
    QTest::keyClick(browse, Qt::Key_Return);
    QCOMPARE(desktop.files.asked.size(), 1);
    auto* lines = Find<CHoverButton>(dialog, ControlId::LineNumbers);
    lines->setFocus();
    QTest::keyClick(lines, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(lines->GetCheck(), 1);
    QVERIFY(dialog.isVisible());
  }

  void FailedSaveIsReportedNamingTheFile() {
    TemporaryCurrentDir cwd;
    Desktop desktop;
    // A link into a missing folder reads as no file, and the file it names cannot be made.
    QVERIFY(QFile::link(cwd.FilePath("gone/Tintra.ini"), cwd.FilePath("Tintra.ini")));
    {
      CColorizerDlg dialog;
      dialog.show();
      QTest::keyClick(&dialog, Qt::Key_Escape);
    }
    QCOMPARE(desktop.boxes.shown.size(), 1);
    const ShownMessage& shown = desktop.boxes.shown.first();
    QCOMPARE(shown.text,
             "保存 " + cwd.FilePath("Tintra.ini") + " 文件时出错！ (没有那个文件或目录)");
    QCOMPARE(shown.caption, kCaption);
    QCOMPARE(shown.icon, MessageIcon::Error);
  }

  void FreshStartIgnoresTheChoicesOfTheLastRun() {
    TemporaryCurrentDir cwd;
    Desktop desktop;
    {
      CColorizerDlg first;
      first.show();
      ClickControl(Find(first, ControlId::DialectUbb));
      ClickControl(Find(first, ControlId::ModeDirect));
      ClickControl(Find(first, ControlId::LineNumbers));
      QTest::keyClick(&first, Qt::Key_Escape);
    }
    CColorizerDlg second;
    QVERIFY(Find<QRadioButton>(second, ControlId::DialectHtml)->isChecked());
    QVERIFY(Find<QRadioButton>(second, ControlId::ModeFile)->isChecked());
    QCOMPARE(Find<CHoverButton>(second, ControlId::LineNumbers)->GetCheck(), 0);
    QVERIFY(!Find(second, ControlId::SourceType)->isEnabled());
  }

  void MnemonicsWorkAsTheCaptionsPromise() {
    TemporaryCurrentDir cwd;
    Desktop desktop;
    CColorizerDlg dialog;
    dialog.SetSyntaxFolder(FixturePath("stx"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto alt = [&](Qt::Key key) { QTest::keyClick(&dialog, key, Qt::AltModifier); };

    alt(Qt::Key_D);
    QTRY_VERIFY(Find<QRadioButton>(dialog, ControlId::ModeDirect)->isChecked());
    QTRY_VERIFY(Find(dialog, ControlId::SourceType)->isEnabled());
    alt(Qt::Key_U);
    QTRY_VERIFY(Find<QRadioButton>(dialog, ControlId::DialectUbb)->isChecked());
    alt(Qt::Key_S);
    QTRY_COMPARE(Find<CHoverButton>(dialog, ControlId::LineNumbers)->GetCheck(), 1);
    alt(Qt::Key_T);
    QTRY_COMPARE(desktop.boxes.shown.size(), 1);
    QVERIFY(Find<CDirectTextEdit>(dialog, ControlId::DirectText)
                ->toPlainText()
                .startsWith(QStringLiteral("[color=#808080]1[/color]")));
    alt(Qt::Key_H);
    QTRY_VERIFY(Find<QRadioButton>(dialog, ControlId::DialectHtml)->isChecked());
    alt(Qt::Key_F);
    QTRY_VERIFY(Find<QRadioButton>(dialog, ControlId::ModeFile)->isChecked());
    QTRY_VERIFY(Find(dialog, ControlId::SourcePath)->isEnabled());
    QVERIFY(Find(dialog, ControlId::OutputPath)->isEnabled());
  }

  void AltAAndTheContextMenuOpenAbout() {
    TemporaryCurrentDir cwd;
    Desktop desktop;
    CColorizerDlg dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QCOMPARE(WithModalWindow([&] { QTest::keyClick(&dialog, Qt::Key_A, Qt::AltModifier); }, Close),
             QStringLiteral("tintra::CAboutDlg"));

    // Right click on the dialog: the menu offers the About entry; choosing it opens the dialog.
    QString entry;
    QTimer pick;
    pick.setInterval(10);
    QObject::connect(&pick, &QTimer::timeout, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (menu == nullptr) return;
      pick.stop();
      entry = menu->actions().first()->text();
      menu->actions().first()->trigger();
      menu->close();
    });
    pick.start();
    const QString opened = WithModalWindow(
        [&] {
          const QPoint at(5, dialog.height() - 5);
          QContextMenuEvent right_click(QContextMenuEvent::Mouse, at, dialog.mapToGlobal(at));
          QApplication::sendEvent(&dialog, &right_click);
        },
        Close);
    QCOMPARE(entry, QStringLiteral("关于 Tintra代码着色器(&A)..."));
    QCOMPARE(opened, QStringLiteral("tintra::CAboutDlg"));
  }

  void AltCOpensTheSettingsWhoseOkChangesTheSavedValues() {
    TemporaryCurrentDir cwd;
    Desktop desktop;
    const QString ini = cwd.FilePath("Tintra.ini");
    WriteBytes(ini, "[COLORS]\nKeyword=123456\n[MISC]\nLINE_NUM_INDENT=7\n");
    bool indent_enabled = true;
    {
      CColorizerDlg dialog;
      dialog.show();
      QVERIFY(QTest::qWaitForWindowActive(&dialog));
      const QString opened = WithModalWindow(
          [&] { QTest::keyClick(&dialog, Qt::Key_C, Qt::AltModifier); },
          [&](QWidget* settings) {
            indent_enabled = settings->findChild<QWidget*>("lineNumIndentEdit")->isEnabled();
            ClickControl(settings->findChild<QWidget*>("defaultButton"));
            ClickControl(settings->findChild<QWidget*>("okButton"));
          });
      QCOMPARE(opened, QStringLiteral("tintra::CSettingsDlg"));
      QCOMPARE(dialog.Settings(), tintra::ConversionSettings{});
      QTest::keyClick(&dialog, Qt::Key_Escape);
    }
    QVERIFY(!indent_enabled);  // line numbers are off
    // Keys already in the file are replaced where they stand.
    QStringList expected = kDefaultIniLines;
    expected.move(expected.indexOf("LINE_NUM_INDENT=2"), expected.indexOf("[MISC]") + 1);
    QCOMPARE(NonEmptyLines(ini), expected);
  }

  // A picture of the dialog after a direct conversion, for the documentation:
  // TINTRA_SCREENSHOT_DIR=docs main_dialog_test ScreenshotAfterDirectConversion
  void ScreenshotAfterDirectConversion() {
    TemporaryCurrentDir cwd;
    Desktop desktop;
    CColorizerDlg dialog;  // the shipped syntax files beside the test program
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    ClickControl(Find(dialog, ControlId::ModeDirect));
    Find<QComboBox>(dialog, ControlId::SourceType)->setCurrentIndex(1);
    auto* box = Find<CDirectTextEdit>(dialog, ControlId::DirectText);
    box->setPlainText(
        QStringLiteral("#include <stdio.h>\n\nint main(void) {\n    /* 打个招呼 */\n"
                       "    printf(\"你好，Tintra！\\n\");\n    return 0;\n}\n"));
    ClickControl(Find(dialog, ControlId::Convert));
    QCOMPARE(desktop.boxes.shown.size(), 1);
    QVERIFY(box->toPlainText().contains(QStringLiteral("<font color=#0000FF>int</font>")));
    const QString folder = qEnvironmentVariable("TINTRA_SCREENSHOT_DIR");
    if (folder.isEmpty()) return;
    QVERIFY(dialog.grab().save(QDir(folder).filePath("main-dialog.png")));
  }
};

QTEST_MAIN(MainDialogTest)
#include "main_dialog_test.moc"
