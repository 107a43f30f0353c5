#include "app/main_dialog/colorizer_dialog.h"

#include <QAbstractItemView>
#include <QActionGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>

#include "app/about_dialog.h"
#include "app/edit_box/direct_text_edit.h"
#include "app/main_dialog/main_dialog_texts.h"
#include "app/main_dialog/window_effects.h"
#include "app/preview/preview_texts.h"
#include "app/settings_dialog.h"
#include "app/text_edge.h"
#include "controls/outline_hover_button.h"
#include "controls/readable_color.h"
#include "engine/messages.h"
#include "platform/executable_dir.h"
#include "platform/qt/focus_return.h"
#include "platform/qt/service.h"
#include "platform/system_reason.h"
#include "res/resources.h"
#include "settings/settings_store.h"

namespace tintra {

namespace {

constexpr int kExpandMs = 100;
constexpr int kFadeOutMs = 200;

}  // namespace

CColorizerDlg::CColorizerDlg(QWidget* parent)
    : CColorizerDlg(platform::CurrentDirectory(), parent) {}

CColorizerDlg::CColorizerDlg(const std::string& settings_folder, QWidget* parent)
    : QDialog(parent), m_strSettingsFolder(settings_folder) {
  m_strSyntaxFolder = FromUtf8(platform::ExecutableDirectory()) + QStringLiteral("/stx");
  CreateControls();
  ConnectHandlers();
  OnInitDialog();
  SetUpPreview();
}

CColorizerDlg::~CColorizerDlg() {
  // A run that ends without the dialog being ended (the application quits under it) still
  // keeps its settings.
  SaveSettingsOnce();
}

void CColorizerDlg::OnInitDialog() {
  setWindowTitle(FromUtf8(text::kMainDialogTitle));
  setWindowIcon(QIcon(res::IconResource(res::kAppIcon)));
  setAcceptDrops(true);
  // The whole markup shows selected after every conversion: it must read as well as unselected.
  setPalette(WithReadableSelection(palette()));
  // The open type list is a window of its own, which the style may give the palette of menus
  // (the X11 list does): the entry picked there must read as the dialog's selections do.
  m_comboType->view()->setPalette(palette());
  for (QLineEdit* edit : {m_editSource, m_editOutput}) edit->installEventFilter(this);
  m_comboType->installEventFilter(this);
  m_editDirectText->viewport()->installEventFilter(this);

  m_radioHtml->setChecked(true);
  m_radioModeFile->setChecked(true);
  m_comboType->setCurrentIndex(0);
  SetUpHoverButtons();
  m_strCaption = FromUtf8(text::kCaption);
  // The path is fixed now: a later change of the current folder (the open-file dialog may make
  // one) does not move the file that is written at the end. Without a folder there is no file:
  // the defaults hold and nothing is written, rather than a Tintra.ini at the root.
  if (m_strSettingsFolder.empty()) return;
  m_strIniPath = SettingsPathIn(m_strSettingsFolder);
  LoadedSettings loaded = ReadSettings(m_strIniPath);
  m_settings = loaded.settings;
  m_settingsReadError = loaded.error;
  m_sourceEncoding = m_sourceEncodingRead = loaded.encoding;
}

void CColorizerDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (m_bShownOnce) return;
  m_bShownOnce = true;
  if (const QScreen* shown_on = screen()) {
    move(shown_on->availableGeometry().center() - rect().center());
  }
  m_editSource->setFocus(Qt::OtherFocusReason);
  ExpandFromCentre(this, kExpandMs);
  // Told once the window stands, so the box has it as its owner.
  if (m_settingsReadError) QTimer::singleShot(0, this, &CColorizerDlg::TellSettingsUnreadable);
}

void CColorizerDlg::TellSettingsUnreadable() {
  Inform(FromUtf8(text::WithReason(text::ReadError(m_strIniPath),
                                   platform::ChineseReason(*m_settingsReadError))),
         platform::MessageIcon::Error);
}

void CColorizerDlg::closeEvent(QCloseEvent* event) {
  // The window's close button fades the dialog out before it ends; Escape ends it at once
  // through done().
  if (!isVisible()) {
    QDialog::closeEvent(event);
    return;
  }
  event->ignore();
  StartFadeOut();
}

void CColorizerDlg::StartFadeOut() {
  if (m_bFading) return;
  m_bFading = true;
  FadeOut(this, kFadeOutMs, [this] {
    m_bFading = false;
    // Escape may have ended the dialog while it faded.
    if (isVisible()) QDialog::reject();
  });
}

void CColorizerDlg::keyPressEvent(QKeyEvent* event) {
  const bool plain = event->modifiers() == Qt::NoModifier ||
                     (event->modifiers() == Qt::KeypadModifier && event->key() == Qt::Key_Enter);
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (!plain || !enter) {
    QDialog::keyPressEvent(event);
    return;
  }
  // Enter never ends the dialog: typed work would be lost with it. Only Escape and the close
  // button end it.
  OnEnter();
}

void CColorizerDlg::OnEnter() {
  QWidget* focused = focusWidget();
  // In a path, as a default button would: the path is what Convert needs.
  if (focused == m_editSource || focused == m_editOutput) {
    if (m_btnConvert->isEnabled()) m_btnConvert->click();
    return;
  }
  // A focused button takes Enter as a click; elsewhere Enter has nothing to do.
  if (auto* button = qobject_cast<QPushButton*>(focused)) {
    if (button->isEnabled()) button->click();
  }
}

void CColorizerDlg::contextMenuEvent(QContextMenuEvent* event) {
  // The window manager owns the system menu, so the About entry is offered here instead.
  QMenu menu(this);
  menu.addAction(FromUtf8(text::kAboutMenuEntry), this, &CColorizerDlg::OnAbout);
  menu.addAction(FromUtf8(text::kPreviewMenuEntry), this, &CColorizerDlg::OnPreview);
  AddSourceEncodingMenu(menu);
  menu.exec(event->globalPos());
}

void CColorizerDlg::AddSourceEncodingMenu(QMenu& menu) {
  QMenu* choices = menu.addMenu(FromUtf8(text::kSourceEncodingMenu));
  auto* group = new QActionGroup(choices);
  const struct {
    std::string_view label;
    platform::EncodingChoice choice;
  } entries[] = {{text::kEncodingJudged, platform::EncodingChoice::Auto},
                 {text::kEncodingGbk, platform::EncodingChoice::Gbk},
                 {text::kEncodingUtf8, platform::EncodingChoice::Utf8}};
  for (const auto& entry : entries) {
    QAction* action = choices->addAction(FromUtf8(entry.label));
    action->setCheckable(true);
    action->setChecked(entry.choice == m_sourceEncoding);
    action->setActionGroup(group);
    connect(action, &QAction::triggered, this,
            [this, choice = entry.choice] { m_sourceEncoding = choice; });
  }
}

void CColorizerDlg::done(int result) {
  QDialog::done(result);
  SaveSettingsOnce();
}

void CColorizerDlg::SaveSettingsOnce() {
  if (m_bSettingsSaved || m_strIniPath.empty() || m_settingsReadError) return;
  m_bSettingsSaved = true;
  const std::optional<platform::IoError> error =
      m_sourceEncoding == m_sourceEncodingRead
          ? SaveSettings(m_strIniPath, m_settings)
          : SaveSettings(m_strIniPath, m_settings, m_sourceEncoding);
  if (error) {
    // The window is gone by now; the box stands on its own.
    platform::Service<platform::MessageBoxes>::Get().Show(
        nullptr,
        FromUtf8(text::WithReason(text::SaveSettingsError(m_strIniPath),
                                  platform::ChineseReason(*error))),
        m_strCaption, platform::MessageIcon::Error);
  }
}

void CColorizerDlg::OnAbout() {
  CAboutDlg about(this);
  about.exec();
  platform::GiveFocusBack(this);
}

void CColorizerDlg::OnSettings() {
  CSettingsDlg settings(m_settings, m_btnLineNumbers->GetCheck() == 1, this);
  settings.exec();
  platform::GiveFocusBack(this);
}

void CColorizerDlg::ConnectHandlers() {
  connect(m_btnConvert, &QPushButton::clicked, this, &CColorizerDlg::OnConvert);
  connect(m_btnBrowse, &QPushButton::clicked, this, &CColorizerDlg::OnBrowseSource);
  connect(m_btnAbout, &QPushButton::clicked, this, &CColorizerDlg::OnAbout);
  connect(m_btnOpenOutput, &QPushButton::clicked, this, &CColorizerDlg::OnOpenOutput);
  connect(m_btnSettings, &QPushButton::clicked, this, &CColorizerDlg::OnSettings);
  connect(m_radioUbb, &QRadioButton::clicked, this, &CColorizerDlg::OnDialectUbb);
  connect(m_radioHtml, &QRadioButton::clicked, this, &CColorizerDlg::OnDialectHtml);
  connect(m_radioModeDirect, &QRadioButton::clicked, this, &CColorizerDlg::OnModeDirect);
  connect(m_radioModeFile, &QRadioButton::clicked, this, &CColorizerDlg::OnModeFile);
  connect(m_comboType, &QComboBox::currentIndexChanged, this, &CColorizerDlg::ShowCutTypeLabel);
  // The rest of a big markup comes into the box after Convert has returned: should memory run
  // out then, the user is told as of any conversion that ran out of it.
  connect(m_editDirectText, &CDirectTextEdit::OutOfMemory, this,
          [this] { Inform(FromUtf8(text::kOutOfMemory), platform::MessageIcon::Error); });
}

void CColorizerDlg::Inform(const QString& text, platform::MessageIcon icon) {
  platform::Service<platform::MessageBoxes>::Get().Show(this, text, m_strCaption, icon);
}

bool CColorizerDlg::IsFileMode() const {
  return m_radioModeFile->isChecked();
}

}  // namespace tintra
