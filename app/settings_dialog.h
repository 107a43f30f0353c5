// The settings dialog: the six markup colours, the three text switches, the spaces per tab and
// the spaces after a line number.
//
// It edits copies. OK writes every value back into the settings it was given; Cancel, Escape
// and the close box change nothing, also after Default or a picked colour. The indent controls
// are disabled when the main dialog shows no line numbers, but OK still stores their value.
//
// The controls carry object names (see settings_dialog.cpp) so that tests can find them.
#pragma once

#include <QDialog>
#include <array>
#include <cstdint>

#include "engine/conversion_settings.h"

class QCheckBox;
class QLineEdit;

namespace tintra {

class CHoverButton;
class CUpDown;

namespace platform {
class DialogUnits;
}

class CSettingsDlg : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kColorCount = 6;

  // Edits a copy of `settings`; OK writes every value back into it, Cancel and Escape change
  // nothing.
  CSettingsDlg(ConversionSettings& settings, bool line_numbers_shown, QWidget* parent = nullptr);
  ~CSettingsDlg() override;

 private:
  struct ColorRow {
    CHoverButton* button = nullptr;
    QLineEdit* text = nullptr;
  };
  struct Counter {
    QLineEdit* edit = nullptr;
    CUpDown* spin = nullptr;
  };

  void CreateColorGroup(const platform::DialogUnits& units);
  void CreateTabGroup(const platform::DialogUnits& units);
  Counter CreateCounter(const platform::DialogUnits& units, const char* name, int y);
  void CreateButtons(const platform::DialogUnits& units);
  void SetUpButtons();
  void ShowSettings(bool line_numbers_shown);

  void ShowColors();
  void ShowColor(int row);
  void OnPickColor(int row);
  void OnDefault();
  void OnOK();

  ConversionSettings& m_settings;
  std::array<std::int32_t, kColorCount> m_clrWorking{};
  std::array<ColorRow, kColorCount> m_rows{};
  QCheckBox* m_chkTabToSpace = nullptr;
  QCheckBox* m_chkSpaceToNbsp = nullptr;
  QCheckBox* m_chkCrlfToBr = nullptr;
  Counter m_tabSpace;
  Counter m_lineNumIndent;
  CHoverButton* m_btnOk = nullptr;
  CHoverButton* m_btnDefault = nullptr;
  CHoverButton* m_btnCancel = nullptr;
};

}  // namespace tintra
