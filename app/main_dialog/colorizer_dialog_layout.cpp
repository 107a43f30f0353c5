// The main dialog's controls, placed as its template lays them out in dialog units. They are
// made in template order, which is also their tab order.
#include <QButtonGroup>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "app/edit_box/direct_text_edit.h"
#include "app/main_dialog/colorizer_dialog.h"
#include "app/main_dialog/main_dialog_ids.h"
#include "app/main_dialog/main_dialog_texts.h"
#include "app/main_dialog/type_list_popup.h"
#include "app/text_edge.h"
#include "controls/group_frame.h"
#include "controls/outline_hover_button.h"
#include "platform/qt/dialog_units.h"
#include "res/resources.h"

namespace tintra {

namespace {

using main_dialog::ControlId;

struct TemplateRect {
  int x, y, w, h;
};

template <typename Control>
Control* Place(Control* control, const TemplateRect& rect) {
  const platform::DialogUnits units(control->parentWidget()->font());
  platform::PlaceChild(control, units, rect.x, rect.y, rect.w, rect.h);
  return control;
}

template <typename Control>
Control* PlaceWithId(Control* control, ControlId id, const TemplateRect& rect) {
  control->setObjectName(main_dialog::ObjectNameOf(id));
  return Place(control, rect);
}

void PlaceLabel(QWidget* dialog, std::string_view caption, const TemplateRect& rect) {
  auto* label = new QLabel(FromUtf8(caption), dialog);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Place(label, rect);
}

QLineEdit* MakePathEdit(QWidget* dialog, ControlId id, const TemplateRect& rect) {
  return PlaceWithId(new QLineEdit(dialog), id, rect);
}

// A classic dialog button does not turn into the default button when it takes the focus;
// Enter is handled by the dialog itself.
template <typename Button>
Button* MakeButton(QWidget* dialog, std::string_view caption, ControlId id,
                   const TemplateRect& rect) {
  auto* button = new Button(FromUtf8(caption), dialog);
  button->setAutoDefault(false);
  return PlaceWithId(button, id, rect);
}

QRadioButton* MakeRadio(QWidget* dialog, QButtonGroup* group, std::string_view caption,
                        ControlId id, const TemplateRect& rect) {
  auto* radio = PlaceWithId(new QRadioButton(FromUtf8(caption), dialog), id, rect);
  group->addButton(radio, static_cast<int>(id));
  return radio;
}

}  // namespace

void CColorizerDlg::CreateControls() {
  setFont(platform::DialogFont());
  platform::SizeDialog(this, platform::DialogUnits(font()), 320, 240);
  Place(new CGroupFrame(FromUtf8(text::kSettingsGroup), this), {7, 7, 306, 101});
  CreateFileRows();
  CreateChoiceRows();
  CreateButtonsAndText();
}

void CColorizerDlg::CreateFileRows() {
  PlaceLabel(this, text::kSourceFileLabel, {20, 25, 41, 8});
  m_editSource = MakePathEdit(this, ControlId::SourcePath, {66, 21, 204, 14});
  m_btnBrowse = MakeButton<COutlineHoverButton>(this, "", ControlId::Browse, {281, 17, 19, 14});
  PlaceLabel(this, text::kOutputFileLabel, {20, 47, 41, 8});
  m_editOutput = MakePathEdit(this, ControlId::OutputPath, {66, 43, 204, 14});
  m_btnOpenOutput =
      MakeButton<COutlineHoverButton>(this, "", ControlId::OpenOutput, {281, 40, 19, 14});
}

void CColorizerDlg::CreateChoiceRows() {
  auto* dialects = new QButtonGroup(this);
  m_radioHtml =
      MakeRadio(this, dialects, text::kDialectHtml, ControlId::DialectHtml, {36, 69, 64, 10});
  m_radioUbb =
      MakeRadio(this, dialects, text::kDialectUbb, ControlId::DialectUbb, {132, 69, 60, 10});
  m_btnLineNumbers = PlaceWithId(
      new CHoverButton(FromUtf8(text::kLineNumbers), this, CHoverButton::Style::CheckBox),
      ControlId::LineNumbers, {224, 69, 60, 10});
  m_btnLineNumbers->setAutoDefault(false);

  auto* modes = new QButtonGroup(this);
  m_radioModeFile = MakeRadio(this, modes, text::kModeFile, ControlId::ModeFile, {36, 86, 76, 10});
  m_radioModeDirect =
      MakeRadio(this, modes, text::kModeDirect, ControlId::ModeDirect, {132, 86, 60, 10});
  PlaceLabel(this, text::kTypeLabel, {224, 88, 17, 8});

  m_comboType = PlaceWithId(new QComboBox(this), ControlId::SourceType, {243, 85, 41, 30});
  FillTypeList();
  // The closed list is as high as its font needs; the template's height includes the drop-down.
  m_comboType->resize(m_comboType->width(), m_comboType->sizeHint().height());
  if (PlacesWindowsItself(QGuiApplication::platformName())) KeepListWithinWindow(m_comboType);
  m_comboType->setEnabled(false);
}

void CColorizerDlg::CreateButtonsAndText() {
  m_btnAbout = MakeButton<COutlineHoverButton>(this, text::kAboutButton, ControlId::About,
                                               {24, 119, 70, 20});
  m_btnConvert = MakeButton<COutlineHoverButton>(this, text::kConvertButton, ControlId::Convert,
                                                 {124, 117, 70, 25});
  m_btnSettings = MakeButton<CHoverButton>(this, text::kSettingsButton, ControlId::Settings,
                                           {224, 119, 70, 20});

  m_editDirectText =
      PlaceWithId(new CDirectTextEdit(this), ControlId::DirectText, {7, 152, 306, 78});
  m_editDirectText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Enter starts a new line here; Tab still moves on to the next control, as in a dialog.
  m_editDirectText->setTabChangesFocus(true);
  // Pasted tabs stop every 32 dialog units (eight average characters), as in a classic
  // multi-line edit, rather than at the toolkit's far wider default.
  m_editDirectText->setTabStopDistance(platform::DialogUnits(font()).X(32));
}

void CColorizerDlg::SetUpHoverButtons() {
  m_btnLineNumbers->SetIcons(res::kLineNumbersOnIcon, res::kLineNumbersOffIcon);
  m_btnLineNumbers->SetTooltipText(FromUtf8(text::kLineNumbersTip), true);

  struct OutlineSetUp {
    COutlineHoverButton* button;
    int icon;
    std::string_view tooltip;
    bool size_to_content;
  };
  const OutlineSetUp outlined[] = {
      {m_btnAbout, res::kAboutIcon, text::kAboutTip, false},
      {m_btnConvert, res::kConvertIcon, text::kConvertTip, false},
      {m_btnBrowse, res::kBrowseIcon, text::kBrowseTip, true},
      {m_btnOpenOutput, res::kViewResultIcon, text::kOpenOutputTip, true},
  };
  for (const OutlineSetUp& set_up : outlined) {
    set_up.button->SetIcons(set_up.icon, 0);
    set_up.button->SetTooltipText(FromUtf8(set_up.tooltip), true);
    if (set_up.size_to_content) set_up.button->SizeToContent();
    set_up.button->OffsetColor(ButtonColor::HoverBackground, 30);
    set_up.button->SetRounded(true);
  }

  m_btnSettings->SetIcons(res::kSettingsHoverIcon, res::kSettingsIdleIcon);
  m_btnSettings->SetTooltipText(FromUtf8(text::kSettingsTip), true);
  m_btnSettings->OffsetColor(ButtonColor::HoverBackground, 30);
}

}  // namespace tintra
