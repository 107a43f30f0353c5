#include "app/settings_dialog.h"

#include <QCheckBox>
#include <QColor>
#include <QLabel>
#include <QLineEdit>

#include "controls/group_frame.h"
#include "controls/hover_button.h"
#include "controls/left_text_check_box.h"
#include "controls/readable_color.h"
#include "controls/static_edge_edit.h"
#include "controls/up_down.h"
#include "platform/qt/dialog_units.h"
#include "platform/qt/pickers.h"
#include "platform/qt/service.h"
#include "res/resources.h"

namespace tintra {
namespace {

using platform::DialogUnits;
using platform::PlaceChild;
using platform::PlaceStaticText;

struct ColorRowLayout {
  const char* name;  // stem of the object names of the row's button and edit
  const char* label;
  const char* tooltip;
  std::int32_t ConversionSettings::*member;
};

// Keyword to line number: the order of the settings record and of the rows on screen.
const std::array<ColorRowLayout, CSettingsDlg::kColorCount> kColorRows = {{
    {"keyword", "关键字", "关键字的颜色", &ConversionSettings::m_clrKeyword},
    {"macro", "宏定义", "宏定义的颜色", &ConversionSettings::m_clrMacro},
    {"register", "寄存器", "寄存器的颜色", &ConversionSettings::m_clrRegister},
    {"quotation", "双引号", "双引号的颜色", &ConversionSettings::m_clrQuotation},
    {"comment", "注  释", "注释的颜色", &ConversionSettings::m_clrComment},
    {"lineNum", "行  号", "行号的颜色", &ConversionSettings::m_clrLineNum},
}};

constexpr int kFirstRowY = 21;
constexpr int kRowPitch = 12;

constexpr int kTabSpaceLower = 1;
constexpr int kTabSpaceUpper = 16;
constexpr int kIndentLower = 1;
constexpr int kIndentUpper = 10;
constexpr int kHoverLighten = 30;

QString Text(const char* utf8) {
  return QString::fromUtf8(utf8);
}

// Colours are held with red in the low byte, green next, blue in the third byte.
QColor ToQColor(std::int32_t held) {
  return QColor(held & 0xFF, (held >> 8) & 0xFF, (held >> 16) & 0xFF);
}

std::int32_t ToHeldColor(const QColor& color) {
  return color.red() | (color.green() << 8) | (color.blue() << 16);
}

// The classic control takes its position as a 16-bit number: only the low half of the value
// counts, read as signed.
int SpinPosition(std::int32_t value) {
  return static_cast<std::int16_t>(static_cast<std::uint32_t>(value) & 0xFFFFu);
}

QCheckBox* CreateSwitch(QWidget* parent, const DialogUnits& units, const char* name,
                        const char* caption, int y) {
  auto* box = new CLeftTextCheckBox(Text(caption), parent);
  box->setObjectName(Text(name));
  PlaceChild(box, units, 18, y, 100, 10);
  return box;
}

}  // namespace

CSettingsDlg::CSettingsDlg(ConversionSettings& settings, bool line_numbers_shown, QWidget* parent)
    : QDialog(parent), m_settings(settings) {
  setWindowTitle(Text("设置"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setFont(platform::DialogFont());
  // The spin edits select their number when the keyboard comes to them.
  setPalette(WithReadableSelection(palette()));
  const DialogUnits units(font());
  platform::SizeDialog(this, units, 135, 212);

  CreateColorGroup(units);
  CreateTabGroup(units);
  CreateButtons(units);
  SetUpButtons();
  ShowSettings(line_numbers_shown);
}

CSettingsDlg::~CSettingsDlg() = default;

void CSettingsDlg::CreateColorGroup(const DialogUnits& units) {
  PlaceChild(new CGroupFrame(Text("自定义颜色"), this), units, 7, 7, 121, 93);
  for (int row = 0; row < kColorCount; ++row) {
    const ColorRowLayout& row_layout = kColorRows[row];
    const int y = kFirstRowY + row * kRowPitch;
    PlaceStaticText(this, units, Text(row_layout.label), 19, y + 1, 25, 8);

    auto* button = new CHoverButton(QString(), this);
    button->setObjectName(Text(row_layout.name) + QStringLiteral("Button"));
    PlaceChild(button, units, 53, y, 25, 10);
    connect(button, &QAbstractButton::clicked, this, [this, row] { OnPickColor(row); });

    auto* text = new CStaticEdgeEdit(this);
    text->setObjectName(Text(row_layout.name) + QStringLiteral("Edit"));
    text->setEnabled(false);
    PlaceChild(text, units, 88, y, 30, 10);
    m_rows[row] = {button, text};
  }
}

void CSettingsDlg::CreateTabGroup(const DialogUnits& units) {
  PlaceChild(new CGroupFrame(Text("Tab/Indent"), this), units, 7, 104, 121, 80);
  // The captions are shown as they stand, trailing blanks included; "&&" shows one "&".
  m_chkTabToSpace = CreateSwitch(this, units, "tabToSpaceCheck", "将TAB 转换成 空格    ", 116);
  m_chkSpaceToNbsp = CreateSwitch(this, units, "spaceToNbspCheck", "将空格转换成 &&nbsp   ", 127);
  m_chkCrlfToBr = CreateSwitch(this, units, "crlfToBrCheck", "将回车转换成 <br>    ", 139);

  PlaceStaticText(this, units, Text("TAB 所占空格数"), 19, 153, 57, 8);
  m_tabSpace = CreateCounter(units, "tabSpace", 151);
  m_tabSpace.spin->SetRange(kTabSpaceLower, kTabSpaceUpper);

  PlaceStaticText(this, units, Text("行号后的空格数"), 19, 165, 57, 8);
  m_lineNumIndent = CreateCounter(units, "lineNumIndent", 164);
  m_lineNumIndent.spin->SetRange(kIndentLower, kIndentUpper);
}

// An edit with the arrows inside its right end, where the template puts both.
CSettingsDlg::Counter CSettingsDlg::CreateCounter(const DialogUnits& units, const char* name,
                                                  int y) {
  auto* edit = new CStaticEdgeEdit(this);
  edit->setObjectName(Text(name) + QStringLiteral("Edit"));
  PlaceChild(edit, units, 88, y, 30, 10);
  auto* spin = new CUpDown(edit, this);
  spin->setObjectName(Text(name) + QStringLiteral("Spin"));
  spin->AlignRightOfBuddy(units.X(10));
  return {edit, spin};
}

void CSettingsDlg::CreateButtons(const DialogUnits& units) {
  // OK is the default button, so Enter in an edit stores and closes as on the classic desktop.
  m_btnOk = new CHoverButton(Text("确定"), this, CHoverButton::Style::DefaultPushButton);
  m_btnOk->setObjectName(QStringLiteral("okButton"));
  PlaceChild(m_btnOk, units, 7, 191, 40, 14);
  connect(m_btnOk, &QAbstractButton::clicked, this, &CSettingsDlg::OnOK);

  m_btnDefault = new CHoverButton(Text("默认"), this);
  m_btnDefault->setObjectName(QStringLiteral("defaultButton"));
  PlaceChild(m_btnDefault, units, 47, 191, 40, 14);
  connect(m_btnDefault, &QAbstractButton::clicked, this, &CSettingsDlg::OnDefault);

  m_btnCancel = new CHoverButton(Text("取消"), this);
  m_btnCancel->setObjectName(QStringLiteral("cancelButton"));
  PlaceChild(m_btnCancel, units, 87, 191, 40, 14);
  connect(m_btnCancel, &QAbstractButton::clicked, this, &QDialog::reject);
}

void CSettingsDlg::SetUpButtons() {
  for (int row = 0; row < kColorCount; ++row) {
    m_rows[row].button->SetTooltipText(Text(kColorRows[row].tooltip), true);
    m_rows[row].button->SetHoverCursor(res::kHandCursor, true);
  }
  m_btnOk->SetTooltipText(Text("退出并储存设定..."), true);
  m_btnCancel->SetTooltipText(Text("退出并放弃设定..."), true);
  m_btnDefault->SetTooltipText(Text("恢复默认的设定..."), true);
  for (CHoverButton* button : {m_btnOk, m_btnCancel, m_btnDefault}) {
    button->OffsetColor(ButtonColor::HoverBackground, kHoverLighten, true);
  }
}

void CSettingsDlg::ShowSettings(bool line_numbers_shown) {
  for (int row = 0; row < kColorCount; ++row) {
    m_clrWorking[row] = m_settings.*kColorRows[row].member;
  }
  ShowColors();
  // Any value other than 0 shows checked; OK then stores it as 1.
  m_chkTabToSpace->setChecked(m_settings.m_nTabToSpace != 0);
  m_chkSpaceToNbsp->setChecked(m_settings.m_nSpaceToNbsp != 0);
  m_chkCrlfToBr->setChecked(m_settings.m_nCrlfToBr != 0);
  m_tabSpace.spin->SetPosition(SpinPosition(m_settings.m_nTabSpace));
  m_lineNumIndent.spin->SetPosition(SpinPosition(m_settings.m_nLineNumIndent));
  // Without line numbers the indent means nothing now, but it is kept for when they are back.
  if (!line_numbers_shown) {
    m_lineNumIndent.edit->setEnabled(false);
    m_lineNumIndent.spin->setEnabled(false);
  }
}

void CSettingsDlg::ShowColors() {
  for (int row = 0; row < kColorCount; ++row) ShowColor(row);
}

void CSettingsDlg::ShowColor(int row) {
  const QColor color = ToQColor(m_clrWorking[row]);
  CHoverButton* button = m_rows[row].button;
  button->SetColor(ButtonColor::HoverBackground, color, true);
  button->SetColor(ButtonColor::IdleBackground, color, true);
  button->SetColor(ButtonColor::FocusBackground, color, true);
  m_rows[row].text->setText(QString::fromStdString(FormatColor(m_clrWorking[row])));
}

void CSettingsDlg::OnPickColor(int row) {
  auto& picker = platform::Service<platform::ColorPicker>::Get();
  const std::optional<QColor> chosen = picker.Pick(this, ToQColor(m_clrWorking[row]));
  if (!chosen) return;
  m_clrWorking[row] = ToHeldColor(*chosen);
  ShowColor(row);
}

void CSettingsDlg::OnDefault() {
  // The record's own initial values are the defaults.
  const ConversionSettings defaults;
  for (int row = 0; row < kColorCount; ++row) {
    m_clrWorking[row] = defaults.*kColorRows[row].member;
  }
  ShowColors();
  m_chkTabToSpace->setChecked(true);
  m_chkSpaceToNbsp->setChecked(true);
  m_chkCrlfToBr->setChecked(true);
  m_tabSpace.spin->SetPosition(defaults.m_nTabSpace);
  m_lineNumIndent.spin->SetPosition(defaults.m_nLineNumIndent);
}

void CSettingsDlg::OnOK() {
  for (int row = 0; row < kColorCount; ++row) {
    m_settings.*kColorRows[row].member = m_clrWorking[row];
  }
  m_settings.m_nTabToSpace = m_chkTabToSpace->isChecked() ? 1 : 0;
  m_settings.m_nSpaceToNbsp = m_chkSpaceToNbsp->isChecked() ? 1 : 0;
  m_settings.m_nCrlfToBr = m_chkCrlfToBr->isChecked() ? 1 : 0;
  m_settings.m_nTabSpace = m_tabSpace.spin->Position();
  m_settings.m_nLineNumIndent = m_lineNumIndent.spin->Position();
  accept();
}

}  // namespace tintra
