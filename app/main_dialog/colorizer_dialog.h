// The main dialog: the source and output file edits, the dialect, mode and line-number choices,
// the Convert, About and Settings buttons and the large edit box that receives the markup.
//
// The dialog owns the conversion settings for the whole run: they are read from "Tintra.ini"
// in the folder current at start (or the folder the dialog is given) and written back once,
// whichever way the dialog ends. Every conversion reads the radios and the line-numbers button at
// that moment; nothing else is kept between conversions but the paths and the type string of the
// last one.
//
// The class is spread over the files of this folder, one for each group of handlers:
//   colorizer_dialog.cpp         construction, OnAbout, OnSettings, keys, context menu, the way out
//   colorizer_dialog_layout.cpp  the controls laid out from the dialog template
//   convert_command.cpp          OnConvert: the file and direct conversions
//   syntax_loader.cpp            the word lists read for the chosen type
//   result_delivery.cpp          the document written, the markup into the large edit box
//   conversion_modes.cpp         OnModeFile/OnModeDirect, OnDialectHtml/OnDialectUbb,
//                                OnBrowseSource, file drops, OnOpenOutput
//   preview_command.cpp          OnPreview and the preview window following conversions
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/edit_box/direct_text_edit.h"
#include "engine/colorizer.h"
#include "engine/conversion_settings.h"
#include "engine/language_registry.h"
#include "engine/source_type.h"
#include "engine/syntax_tables.h"
#include "platform/file_io.h"
#include "platform/qt/message_boxes.h"
#include "platform/source_text.h"

class QComboBox;
class QLineEdit;
class QMenu;
class QRadioButton;
class QVariantAnimation;

namespace tintra {

class CHoverButton;
class COutlineHoverButton;
class CPreviewWnd;

class CColorizerDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CColorizerDlg(QWidget* parent = nullptr);
  // Keeps Tintra.ini in `settings_folder` instead of the current folder; an empty folder keeps
  // no file at all.
  explicit CColorizerDlg(const std::string& settings_folder, QWidget* parent = nullptr);
  ~CColorizerDlg() override;

  // The folder the syntax files are read from; "stx" beside the executable unless set here.
  // The type list is filled again from that folder's languages.
  void SetSyntaxFolder(const QString& folder);

  // Chooses `path` as a drop does, in file mode: the source and its output path are filled.
  void OpenSourceFile(const QString& path);

  const ConversionSettings& Settings() const { return m_settings; }
  // How file mode reads its sources: judged, or as the user chose in the context menu.
  platform::EncodingChoice SourceEncoding() const { return m_sourceEncoding; }
  void SetSourceEncoding(platform::EncodingChoice choice) { m_sourceEncoding = choice; }
  const std::string& IniPath() const { return m_strIniPath; }
  const QString& TypeString() const { return m_strType; }
  const QString& SourcePath() const { return m_strSourcePath; }
  const QString& OutputPath() const { return m_strOutputPath; }
  const SyntaxTables& Tables() const { return m_tables; }

  // Every way out of the dialog ends here: the settings are saved once, then the dialog ends.
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Building the dialog (colorizer_dialog_layout.cpp).
  void CreateControls();
  void CreateFileRows();
  void CreateChoiceRows();
  void CreateButtonsAndText();
  void ConnectHandlers();
  void SetUpHoverButtons();
  void OnInitDialog();

  // Handlers of the buttons and radios.
  void OnConvert();
  void OnBrowseSource();
  void OnAbout();
  void OnOpenOutput();
  void OnOutputOpened(int code);
  void OnSettings();
  void OnDialectUbb();
  void OnDialectHtml();
  void OnModeDirect();
  void OnModeFile();
  void OnPreview();
  // The context menu's choice of how file mode reads its sources.
  void AddSourceEncodingMenu(QMenu& menu);

  // The preview window and the ways to it (preview_command.cpp).
  void SetUpPreview();
  CPreviewWnd* PreviewWindow();
  // The box holds the markup of a conversion in `dialect`: copies and the preview follow it.
  void FollowConversion(DialectChoice dialect);

  // The convert command (convert_command.cpp).
  void ConvertFile();
  void ConvertDirect();
  // Converts `text`, which lies in `memory`: that memory is given back as soon as the markup
  // is made, so that a big source is not held beside its markup in the box. In direct mode
  // `paste` is the box's text as it was read, for the undo of the conversion.
  void RunColorizer(const Language& language, std::string_view text, TextEncoding encoding,
                    std::string& memory, CDirectTextEdit::Reading* paste = nullptr);
  ColorizeOptions OptionsFromControls() const;
  // Empties the word lists and refills them from `language`'s syntax file, with its rules for
  // a language the file describes (syntax_loader.cpp).
  void LoadSyntaxFile(const Language& language);

  // The languages (language_choice.cpp): the syntax folder, then the user's own; read afresh
  // at every conversion, the built-in rows without reading any folder.
  std::vector<std::string> SyntaxFolders() const;
  // The type list: the built-in languages first, in their order, then the others by label.
  void FillTypeList();
  // The closed type list keeps its width, so a long label shows cut: its tooltip then says it.
  void ShowCutTypeLabel();
  // The type list is filled afresh as the user opens it, so that it shows the syntax files as
  // they are now, as a conversion reads them.
  void RefillTypeListAsItOpens(QObject* watched, const QEvent* event);
  // The file dialog's filters, one per language, then all files.
  QStringList SourceFilters() const;
  // The language of a file by its name, then its extension, then the interpreter its first
  // line names; of a list entry by its name.
  std::optional<Language> LanguageOfFile(const std::string& path, std::string_view bytes) const;
  std::optional<Language> LanguageNamed(const std::string& name) const;
  // Writes the document or reports success, then the markup goes into the edit box
  // (result_delivery.cpp). The markup is in the source's encoding.
  void DeliverResult(const std::string& markup, DialectChoice dialect, TextEncoding encoding);
  // Takes the markup's memory: it is given back once decoded for the box.
  void ShowMarkupInTextBox(std::string markup, TextEncoding encoding,
                           CDirectTextEdit::Reading* paste);

  // Choosing the source file (conversion_modes.cpp).
  void SetSourceFile(const QString& path);
  bool HandleFileDrop(QEvent* event);
  void SetOutputControlsEnabled(bool enabled);

  // Enter, which the edits and lists leave to the dialog (colorizer_dialog.cpp).
  void OnEnter();
  // Keys that reach the closed type list while its list is open (where the window system keeps
  // the keyboard on the dialog, as Wayland does) go to the open list.
  bool ForwardKeyToOpenList(QObject* watched, QEvent* event);

  // The dialog's way out (colorizer_dialog.cpp).
  void StartFadeOut();
  void SaveSettingsOnce();
  void TellSettingsUnreadable();

  void Inform(const QString& text, platform::MessageIcon icon);
  bool IsFileMode() const;

  std::string m_strSettingsFolder;
  std::string m_strIniPath;
  QString m_strSourcePath;
  QString m_strOutputPath;
  QString m_strType;
  QString m_strCaption;
  QString m_strSyntaxFolder;
  SyntaxTables m_tables;
  LanguageRules m_rules;
  ConversionSettings m_settings;
  // Why Tintra.ini could not be read at start; such a file is never written over at exit, since
  // the values held are the defaults and not the user's.
  std::optional<platform::IoError> m_settingsReadError;
  // Kept in Tintra.ini as "Source_Encoding"; written only once it differs from what was read,
  // so a file that never had the key keeps its eleven values alone.
  platform::EncodingChoice m_sourceEncoding = platform::EncodingChoice::Auto;
  platform::EncodingChoice m_sourceEncodingRead = platform::EncodingChoice::Auto;

  QComboBox* m_comboType = nullptr;
  QRadioButton* m_radioModeFile = nullptr;
  QRadioButton* m_radioModeDirect = nullptr;
  CHoverButton* m_btnSettings = nullptr;
  COutlineHoverButton* m_btnOpenOutput = nullptr;
  COutlineHoverButton* m_btnAbout = nullptr;
  COutlineHoverButton* m_btnBrowse = nullptr;
  COutlineHoverButton* m_btnConvert = nullptr;
  CDirectTextEdit* m_editDirectText = nullptr;
  QLineEdit* m_editSource = nullptr;
  // The line-number choice: a hover button in check-box mode, not a check box.
  CHoverButton* m_btnLineNumbers = nullptr;
  QRadioButton* m_radioUbb = nullptr;
  QRadioButton* m_radioHtml = nullptr;
  QLineEdit* m_editOutput = nullptr;
  CPreviewWnd* m_wndPreview = nullptr;

  bool m_bShownOnce = false;
  bool m_bFading = false;
  bool m_bSettingsSaved = false;
  QVariantAnimation* m_animation = nullptr;
};

}  // namespace tintra
