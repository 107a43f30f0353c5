// The settings dialog as a user meets it: what it shows for the settings it is given, what OK,
// Default, Cancel and Escape leave behind, the colour picker (through a recorder instead of the
// desktop's), the two counters with their arrows and typed text, and the indent controls that
// follow the main dialog's line numbers.
#include <QCheckBox>
#include <QLineEdit>
#include <QtTest>
#include <algorithm>
#include <optional>

#include "app/settings_dialog.h"
#include "controls/hover_button.h"
#include "controls/up_down.h"
#include "engine/conversion_settings.h"
#include "platform/qt/dialog_units.h"
#include "platform/qt/pickers.h"
#include "platform/qt/service.h"

using tintra::ButtonColor;
using tintra::CHoverButton;
using tintra::ConversionSettings;
using tintra::CSettingsDlg;
using tintra::CUpDown;
namespace platform = tintra::platform;

Q_DECLARE_METATYPE(ConversionSettings)

namespace {

// Answers every pick like a user would, and remembers where each pick started.
class RecorderPicker : public platform::ColorPicker {
 public:
  std::optional<QColor> answer;
  QList<QColor> started_at;

  std::optional<QColor> Pick(QWidget*, QColor initial) override {
    started_at.append(initial);
    return answer;
  }
};

struct Row {
  const char* name;
  std::int32_t ConversionSettings::*member;
};

const Row kRows[] = {
    {"keyword", &ConversionSettings::m_clrKeyword},
    {"macro", &ConversionSettings::m_clrMacro},
    {"register", &ConversionSettings::m_clrRegister},
    {"quotation", &ConversionSettings::m_clrQuotation},
    {"comment", &ConversionSettings::m_clrComment},
    {"lineNum", &ConversionSettings::m_clrLineNum},
};

// Every value away from its default, all within the ranges the dialog keeps.
ConversionSettings Custom() {
  ConversionSettings s;
  s.m_clrKeyword = 0x123456;
  s.m_clrMacro = 0x000001;
  s.m_clrRegister = 0xABCDEF;
  s.m_clrQuotation = 0x00FF00;
  s.m_clrComment = 0xFFFFFF;
  s.m_clrLineNum = 0x000000;
  s.m_nTabToSpace = 0;
  s.m_nSpaceToNbsp = 0;
  s.m_nCrlfToBr = 0;
  s.m_nTabSpace = 9;
  s.m_nLineNumIndent = 7;
  return s;
}

// A shown dialog on a settings record, with its controls found by name.
struct Dialog {
  ConversionSettings settings;
  CSettingsDlg dialog;

  explicit Dialog(const ConversionSettings& initial, bool line_numbers_shown = true)
      : settings(initial), dialog(settings, line_numbers_shown) {
    dialog.show();
  }

  template <typename T>
  T* Find(const QString& name) {
    T* child = dialog.findChild<T*>(name);
    if (child == nullptr) qFatal("no control named %s", qPrintable(name));
    return child;
  }
  CHoverButton* Button(const QString& name) { return Find<CHoverButton>(name + "Button"); }
  QLineEdit* Edit(const QString& name) { return Find<QLineEdit>(name + "Edit"); }
  QCheckBox* Check(const QString& name) { return Find<QCheckBox>(name + "Check"); }
  CUpDown* Spin(const QString& name) { return Find<CUpDown>(name + "Spin"); }

  void Click(const QString& button) { QTest::mouseClick(Button(button), Qt::LeftButton); }
  void Type(const QString& counter, const QString& text) {
    QLineEdit* edit = Edit(counter);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
  }
  // Clicks the upper (+1) or lower (-1) arrow of a counter.
  void Arrow(const QString& counter, int direction) {
    CUpDown* spin = Spin(counter);
    const int y = direction > 0 ? 1 : spin->height() - 2;
    QTest::mouseClick(spin, Qt::LeftButton, {}, QPoint(spin->width() / 2, y));
  }
};

QColor Lightened(QColor face, int offset) {
  int applied = offset;
  for (int channel : {face.red(), face.green(), face.blue()}) {
    applied = std::min(applied, channel + offset <= 255 ? offset : 255 - channel);
  }
  return QColor(face.red() + applied, face.green() + applied, face.blue() + applied);
}

}  // namespace

class SettingsDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void ShowsTheSettingsItIsGiven() {
    Dialog d(Custom());
    QVERIFY(QTest::qWaitForWindowExposed(&d.dialog));
    const char* shown[] = {"#563412", "#010000", "#EFCDAB", "#00FF00", "#FFFFFF", "#000000"};
    const QColor colors[] = {QColor(0x56, 0x34, 0x12), QColor(1, 0, 0),
                             QColor(0xEF, 0xCD, 0xAB), QColor(0, 255, 0),
                             QColor(255, 255, 255),    QColor(0, 0, 0)};
    for (int row = 0; row < 6; ++row) {
      QCOMPARE(d.Edit(kRows[row].name)->text(), QString(shown[row]));
      QVERIFY(!d.Edit(kRows[row].name)->isEnabled());
      CHoverButton* button = d.Button(kRows[row].name);
      for (ButtonColor slot : {ButtonColor::HoverBackground, ButtonColor::IdleBackground,
                               ButtonColor::FocusBackground}) {
        QCOMPARE(button->Color(slot), colors[row]);
      }
      // Painted, the button's face is the colour itself.
      QCOMPARE(button->grab().toImage().pixelColor(button->width() / 2, button->height() / 2),
               colors[row]);
    }
    QVERIFY(!d.Check("tabToSpace")->isChecked());
    QVERIFY(!d.Check("spaceToNbsp")->isChecked());
    QVERIFY(!d.Check("crlfToBr")->isChecked());
    QCOMPARE(d.Edit("tabSpace")->text(), QString("9"));
    QCOMPARE(d.Edit("lineNumIndent")->text(), QString("7"));
  }

  void OkWithoutChangesKeepsTheValues_data() {
    QTest::addColumn<ConversionSettings>("given");
    QTest::addColumn<ConversionSettings>("stored");
    QTest::newRow("defaults") << ConversionSettings{} << ConversionSettings{};
    QTest::newRow("custom") << Custom() << Custom();

    ConversionSettings high_bits = Custom();
    high_bits.m_clrKeyword = static_cast<std::int32_t>(0xFF123456);
    QTest::newRow("colour bits 24-31 kept") << high_bits << high_bits;

    ConversionSettings switches;
    switches.m_nTabToSpace = 2;
    switches.m_nSpaceToNbsp = -1;
    switches.m_nCrlfToBr = 0;
    ConversionSettings switches_stored = switches;
    switches_stored.m_nTabToSpace = 1;
    switches_stored.m_nSpaceToNbsp = 1;
    QTest::newRow("non-zero switches become 1") << switches << switches_stored;

    const struct {
      const char* name;
      std::int32_t tab, indent, tab_stored, indent_stored;
    } counts[] = {
        {"ends of the ranges", 1, 10, 1, 10},
        {"other ends", 16, 1, 16, 1},
        {"zero to the lower end", 0, 0, 1, 1},
        {"above to the upper end", 40, 11, 16, 10},
        {"negative", -5, -1, 1, 1},
        {"only the low 16 bits count", 0x10004, 0x30002, 4, 2},
        {"low 16 bits read as signed", 0x8000, 0xFFF0, 1, 1},
        {"low 16 bits 0xFFFF is -1", 0x1FFFF, 0x2000A, 1, 10},
    };
    for (const auto& c : counts) {
      ConversionSettings given;
      given.m_nTabSpace = c.tab;
      given.m_nLineNumIndent = c.indent;
      ConversionSettings stored = given;
      stored.m_nTabSpace = c.tab_stored;
      stored.m_nLineNumIndent = c.indent_stored;
      QTest::newRow(c.name) << given << stored;
    }
  }

  void OkWithoutChangesKeepsTheValues() {
    QFETCH(ConversionSettings, given);
    QFETCH(ConversionSettings, stored);
    Dialog d(given);
    d.Click("ok");
    QCOMPARE(d.dialog.result(), int(QDialog::Accepted));
    QVERIFY(!d.dialog.isVisible());
    QVERIFY(d.settings == stored);
  }

  void DefaultShowsTheDefaultsWithoutTouchingTheSettings() {
    Dialog d(Custom());
    d.Click("default");
    const char* shown[] = {"#0000FF", "#FF0000", "#808000", "#FF00FF", "#008000", "#808080"};
    for (int row = 0; row < 6; ++row) {
      QCOMPARE(d.Edit(kRows[row].name)->text(), QString(shown[row]));
    }
    QCOMPARE(d.Button("keyword")->Color(ButtonColor::IdleBackground), QColor(0, 0, 255));
    QVERIFY(d.Check("tabToSpace")->isChecked());
    QVERIFY(d.Check("spaceToNbsp")->isChecked());
    QVERIFY(d.Check("crlfToBr")->isChecked());
    QCOMPARE(d.Edit("tabSpace")->text(), QString("4"));
    QCOMPARE(d.Edit("lineNumIndent")->text(), QString("2"));
    QVERIFY(d.dialog.isVisible());
    QVERIFY(d.settings == Custom());
  }

  void DefaultThenOkStoresTheDefaults() {
    Dialog d(Custom());
    d.Click("default");
    d.Click("ok");
    QVERIFY(d.settings == ConversionSettings{});
  }

  void CancelAndEscapeDiscardEveryChange_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("cancel button") << "cancel";
    QTest::newRow("escape") << "escape";
    QTest::newRow("close box") << "close";
  }

  void CancelAndEscapeDiscardEveryChange() {
    QFETCH(QString, how);
    RecorderPicker picker;
    picker.answer = QColor(255, 0, 0);
    platform::ScopedService<platform::ColorPicker> use(picker);
    Dialog d(Custom());
    d.Click("default");
    d.Click("comment");
    d.Check("crlfToBr")->click();
    d.Type("tabSpace", "12");
    QCOMPARE(d.Edit("comment")->text(), QString("#FF0000"));

    if (how == "cancel") d.Click("cancel");
    if (how == "escape") QTest::keyClick(d.Edit("tabSpace"), Qt::Key_Escape);
    if (how == "close") d.dialog.close();
    QCOMPARE(d.dialog.result(), int(QDialog::Rejected));
    QVERIFY(!d.dialog.isVisible());
    QVERIFY(d.settings == Custom());
  }

  void EnterInAnEditStoresAndCloses() {
    Dialog d(Custom());
    QVERIFY(QTest::qWaitForWindowExposed(&d.dialog));
    d.Type("tabSpace", "12");
    QTest::keyClick(d.Edit("tabSpace"), Qt::Key_Return);
    QCOMPARE(d.dialog.result(), int(QDialog::Accepted));
    QCOMPARE(d.settings.m_nTabSpace, 12);
  }

  void PickingPureRedForTheKeyword() {
    RecorderPicker picker;
    picker.answer = QColor(255, 0, 0);
    platform::ScopedService<platform::ColorPicker> use(picker);
    Dialog d(ConversionSettings{});
    d.Click("keyword");
    // The picker starts at the keyword's colour: held 0xFF0000 is blue.
    QCOMPARE(picker.started_at, QList<QColor>{QColor(0, 0, 255)});
    QCOMPARE(d.Edit("keyword")->text(), QString("#FF0000"));
    for (ButtonColor slot : {ButtonColor::HoverBackground, ButtonColor::IdleBackground,
                             ButtonColor::FocusBackground}) {
      QCOMPARE(d.Button("keyword")->Color(slot), QColor(255, 0, 0));
    }
    QVERIFY(d.settings == ConversionSettings{});  // nothing before OK
    d.Click("ok");
    ConversionSettings expected;
    expected.m_clrKeyword = 0x0000FF;
    QVERIFY(d.settings == expected);
  }

  void EachRowPicksItsOwnColour_data() {
    QTest::addColumn<int>("row");
    for (int row = 0; row < 6; ++row) QTest::newRow(kRows[row].name) << row;
  }

  void EachRowPicksItsOwnColour() {
    QFETCH(int, row);
    RecorderPicker picker;
    picker.answer = QColor(0x12, 0x34, 0x56);
    platform::ScopedService<platform::ColorPicker> use(picker);
    Dialog d(Custom());
    d.Click(kRows[row].name);
    QCOMPARE(picker.started_at.size(), 1);
    const std::int32_t held = Custom().*kRows[row].member;
    QCOMPARE(picker.started_at[0], QColor(held & 0xFF, (held >> 8) & 0xFF, (held >> 16) & 0xFF));
    QCOMPARE(d.Edit(kRows[row].name)->text(), QString("#123456"));
    d.Click("ok");
    ConversionSettings expected = Custom();
    expected.*kRows[row].member = 0x563412;
    QVERIFY(d.settings == expected);
  }

  void ACancelledPickerChangesNothing() {
    RecorderPicker picker;  // answers "cancelled"
    platform::ScopedService<platform::ColorPicker> use(picker);
    Dialog d(Custom());
    d.Click("macro");
    QCOMPARE(picker.started_at.size(), 1);
    QCOMPARE(d.Edit("macro")->text(), QString("#010000"));
    QCOMPARE(d.Button("macro")->Color(ButtonColor::IdleBackground), QColor(1, 0, 0));
    d.Click("ok");
    QVERIFY(d.settings == Custom());
  }

  void TypedTextCountsOnlyWhenWithinTheRange_data() {
    QTest::addColumn<QString>("counter");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("stored");
    // Custom() starts the tab width at 9 and the indent at 7.
    QTest::newRow("tab 25") << "tabSpace"
                            << "25" << 9;
    QTest::newRow("tab 17") << "tabSpace"
                            << "17" << 9;
    QTest::newRow("tab 0") << "tabSpace"
                           << "0" << 9;
    QTest::newRow("tab -3") << "tabSpace"
                            << "-3" << 9;
    QTest::newRow("tab text") << "tabSpace"
                              << "abc" << 9;
    QTest::newRow("tab digits then text") << "tabSpace"
                                          << "3x" << 9;
    QTest::newRow("tab 16") << "tabSpace"
                            << "16" << 16;
    QTest::newRow("tab 1") << "tabSpace"
                           << "1" << 1;
    QTest::newRow("indent 11") << "lineNumIndent"
                               << "11" << 7;
    QTest::newRow("indent 10") << "lineNumIndent"
                               << "10" << 10;
    QTest::newRow("indent 3") << "lineNumIndent"
                              << "3" << 3;
  }

  void TypedTextCountsOnlyWhenWithinTheRange() {
    QFETCH(QString, counter);
    QFETCH(QString, typed);
    QFETCH(int, stored);
    Dialog d(Custom());
    d.Type(counter, typed);
    QCOMPARE(d.Edit(counter)->text(), typed);
    d.Click("ok");
    const int value = counter == "tabSpace" ? d.settings.m_nTabSpace : d.settings.m_nLineNumIndent;
    QCOMPARE(value, stored);
  }

  void EmptiedEditStoresTheLastValidPosition() {
    Dialog d(ConversionSettings{});
    d.Edit("tabSpace")->clear();
    d.Click("ok");
    QCOMPARE(d.settings.m_nTabSpace, 4);
  }

  void ArrowsStepWithinTheRange() {
    ConversionSettings given;
    given.m_nTabSpace = 15;
    given.m_nLineNumIndent = 2;
    Dialog d(given);
    d.Arrow("tabSpace", +1);
    QCOMPARE(d.Edit("tabSpace")->text(), QString("16"));
    d.Arrow("tabSpace", +1);
    QCOMPARE(d.Edit("tabSpace")->text(), QString("16"));
    d.Arrow("lineNumIndent", -1);
    QCOMPARE(d.Edit("lineNumIndent")->text(), QString("1"));
    d.Arrow("lineNumIndent", -1);
    QCOMPARE(d.Edit("lineNumIndent")->text(), QString("1"));
    // The arrow keys in the edit step as well.
    QTest::keyClick(d.Edit("lineNumIndent"), Qt::Key_Up);
    QTest::keyClick(d.Edit("lineNumIndent"), Qt::Key_Up);
    QCOMPARE(d.Edit("lineNumIndent")->text(), QString("3"));
    d.Click("ok");
    QCOMPARE(d.settings.m_nTabSpace, 16);
    QCOMPARE(d.settings.m_nLineNumIndent, 3);
  }

  void ArrowsStepFromTheTypedNumberOrTheLastValidOne() {
    Dialog d(ConversionSettings{});  // tab width 4
    d.Type("tabSpace", "12");
    d.Arrow("tabSpace", -1);
    QCOMPARE(d.Edit("tabSpace")->text(), QString("11"));
    d.Type("tabSpace", "25");
    d.Arrow("tabSpace", +1);
    QCOMPARE(d.Edit("tabSpace")->text(), QString("12"));
    d.Click("ok");
    QCOMPARE(d.settings.m_nTabSpace, 12);
  }

  void IndentControlsFollowTheLineNumbers_data() {
    QTest::addColumn<bool>("line_numbers_shown");
    QTest::newRow("line numbers on") << true;
    QTest::newRow("line numbers off") << false;
  }

  void IndentControlsFollowTheLineNumbers() {
    QFETCH(bool, line_numbers_shown);
    Dialog d(Custom(), line_numbers_shown);
    QCOMPARE(d.Edit("lineNumIndent")->isEnabled(), line_numbers_shown);
    QCOMPARE(d.Spin("lineNumIndent")->isEnabled(), line_numbers_shown);
    QVERIFY(d.Edit("tabSpace")->isEnabled());
    QVERIFY(d.Spin("tabSpace")->isEnabled());
    // Disabled, the indent is still shown, reset by Default and stored by OK.
    QCOMPARE(d.Edit("lineNumIndent")->text(), QString("7"));
    d.Click("default");
    QCOMPARE(d.Edit("lineNumIndent")->text(), QString("2"));
    QCOMPARE(d.Edit("lineNumIndent")->isEnabled(), line_numbers_shown);
    d.Click("ok");
    QCOMPARE(d.settings.m_nLineNumIndent, 2);
  }

  void DisabledIndentStoresItsValue() {
    Dialog d(Custom(), false);
    d.Click("ok");
    QCOMPARE(d.settings.m_nLineNumIndent, 7);
  }

  void SwitchesToggleAnywhereOnTheirControl() {
    Dialog d(ConversionSettings{});
    QCheckBox* box = d.Check("spaceToNbsp");
    // On the text at the left as well as on the box at the right.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(3, box->height() / 2));
    QVERIFY(!box->isChecked());
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 4, box->height() / 2));
    QVERIFY(box->isChecked());
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() / 2, box->height() / 2));
    d.Check("tabToSpace")->click();
    d.Click("ok");
    QCOMPARE(d.settings.m_nTabToSpace, 0);
    QCOMPARE(d.settings.m_nSpaceToNbsp, 0);
    QCOMPARE(d.settings.m_nCrlfToBr, 1);
  }

  void CaptionsAndTooltips() {
    Dialog d(ConversionSettings{});
    QCOMPARE(d.dialog.windowTitle(), QString("设置"));
    QCOMPARE(d.Check("tabToSpace")->text(), QString("将TAB 转换成 空格    "));
    QCOMPARE(d.Check("spaceToNbsp")->text(), QString("将空格转换成 &&nbsp   "));
    QCOMPARE(d.Check("crlfToBr")->text(), QString("将回车转换成 <br>    "));
    const char* tips[] = {"关键字的颜色", "宏定义的颜色", "寄存器的颜色",
                          "双引号的颜色", "注释的颜色",   "行号的颜色"};
    for (int row = 0; row < 6; ++row) {
      CHoverButton* button = d.Button(kRows[row].name);
      QCOMPARE(button->TooltipText(), QString(tips[row]));
      QVERIFY(button->IsTooltipActive());
      QVERIFY(button->HasHoverCursor());
      QVERIFY(button->text().isEmpty());
    }
    const struct {
      const char* name;
      const char* caption;
      const char* tip;
    } buttons[] = {{"ok", "确定", "退出并储存设定..."},
                   {"default", "默认", "恢复默认的设定..."},
                   {"cancel", "取消", "退出并放弃设定..."}};
    for (const auto& b : buttons) {
      CHoverButton* button = d.Button(b.name);
      QCOMPARE(button->text(), QString(b.caption));
      QCOMPARE(button->TooltipText(), QString(b.tip));
      QVERIFY(button->IsTooltipActive());
      const QColor face = button->Color(ButtonColor::IdleBackground);
      QCOMPARE(button->Color(ButtonColor::HoverBackground), Lightened(face, 30));
    }
    QVERIFY(d.Button("ok")->isDefault());
    QVERIFY(!d.Button("cancel")->isDefault());
  }

  void LaidOutInDialogUnits() {
    Dialog d(ConversionSettings{});
    const platform::DialogUnits units(platform::DialogFont());
    QCOMPARE(d.dialog.size(), units.MapSize(135, 212));
    QCOMPARE(d.Button("keyword")->geometry(), units.Map(53, 21, 25, 10));
    QCOMPARE(d.Edit("lineNum")->geometry(), units.Map(88, 81, 30, 10));
    QCOMPARE(d.Check("crlfToBr")->geometry(), units.Map(18, 139, 100, 10));
    QCOMPARE(d.Button("cancel")->geometry(), units.Map(87, 191, 40, 14));
    // Edit and arrows share the edit's place, the arrows at its right end.
    const QRect pair = units.Map(88, 151, 30, 10);
    const QRect edit = d.Edit("tabSpace")->geometry();
    const QRect spin = d.Spin("tabSpace")->geometry();
    QCOMPARE(edit.united(spin), pair);
    QCOMPARE(spin.width(), units.X(10));
    QCOMPARE(edit.right() + 1, spin.left());
  }
};

QTEST_MAIN(SettingsDialogTest)
#include "settings_dialog_test.moc"
