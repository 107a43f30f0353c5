// What the main dialog's tests share: recorders that stand in for the desktop's message boxes,
// open-file dialog and shell and answer like a user would, a temporary current folder (the
// dialog reads and writes Tintra.ini there), finding controls by their template id, and the
// dialog itself running on the screen with all of these (RunningDialog).
#pragma once

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QList>
#include <QRadioButton>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>
#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "app/edit_box/direct_text_edit.h"
#include "app/main_dialog/colorizer_dialog.h"
#include "app/main_dialog/main_dialog_ids.h"
#include "app/preview/preview_window.h"
#include "platform/qt/message_boxes.h"
#include "platform/qt/pickers.h"
#include "platform/qt/service.h"
#include "platform/qt/shell.h"

namespace tintra::testing {

struct ShownMessage {
  QString text;
  QString caption;
  platform::MessageIcon icon;
  bool has_owner;
};

class RecordingMessageBoxes : public platform::MessageBoxes {
 public:
  QList<ShownMessage> shown;
  int beeps = 0;

  void Show(QWidget* owner, const QString& text, const QString& caption,
            platform::MessageIcon icon) override {
    shown.append({text, caption, icon, owner != nullptr});
  }
  void Beep() override { ++beeps; }
};

class ScriptedFileDialogs : public platform::FileDialogs {
 public:
  std::optional<QString> answer;
  QList<QStringList> asked;

  std::optional<QString> OpenExistingFile(QWidget*, const QStringList& filters) override {
    asked.append(filters);
    return answer;
  }
};

class RecordingShell : public platform::Shell {
 public:
  int answer = platform::kShellSuccess;
  QStringList opened;

  // Answers at once; the desktop's shell answers later, which the dialog copes with as well.
  void Open(const QString& target, QObject*, OpenDone done) override {
    opened.append(target);
    done(answer);
  }
  std::optional<QString> HtmlDocumentCommand() override { return std::nullopt; }
  int Run(const QString&) override { return platform::kShellSuccess; }
};

// All three recorders installed for the life of a test.
struct Desktop {
  RecordingMessageBoxes boxes;
  ScriptedFileDialogs files;
  RecordingShell shell;
  platform::ScopedService<platform::MessageBoxes> use_boxes{boxes};
  platform::ScopedService<platform::FileDialogs> use_files{files};
  platform::ScopedService<platform::Shell> use_shell{shell};
};

// Makes a fresh temporary folder the current one, and goes back afterwards.
class TemporaryCurrentDir {
 public:
  TemporaryCurrentDir() : previous_(QDir::currentPath()) {
    QVERIFY(folder_.isValid());
    QDir::setCurrent(folder_.path());
  }
  ~TemporaryCurrentDir() { QDir::setCurrent(previous_); }

  QString Path() const { return folder_.path(); }
  QString FilePath(const QString& name) const { return folder_.filePath(name); }

 private:
  QTemporaryDir folder_;
  QString previous_;
};

template <typename Control>
Control* FindControl(QWidget* dialog, main_dialog::ControlId id) {
  return dialog->findChild<Control*>(main_dialog::ObjectNameOf(id));
}

inline QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

inline bool WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Clicks a control as a user does: radios on their indicator, everything else in its middle.
inline void ClickControl(QWidget* control) {
  const QPoint where = qobject_cast<QRadioButton*>(control) ? QPoint(6, control->height() / 2)
                                                            : control->rect().center();
  QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, where);
}

inline QString FixturePath(const QString& name) {
  return QStringLiteral(TINTRA_APP_FIXTURES "/") + name;
}

// The main dialog on the screen in a fresh current folder, with the recorders installed and the
// syntax files of the fixtures, driven as a user drives it.
struct RunningDialog {
  TemporaryCurrentDir cwd;
  Desktop desktop;
  std::unique_ptr<CColorizerDlg> dialog;

  RunningDialog() { Start(); }

  // A fresh dialog in the same folder, as the next run of the program.
  void Start() {
    dialog = std::make_unique<CColorizerDlg>();
    dialog->SetSyntaxFolder(FixturePath(QStringLiteral("stx")));
    dialog->show();
    QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
  }
  // Escape, as the user ends the run.
  void End() {
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    dialog.reset();
  }

  template <typename Control = QWidget>
  Control* Find(main_dialog::ControlId id) {
    return FindControl<Control>(dialog.get(), id);
  }
  CDirectTextEdit* Box() { return Find<CDirectTextEdit>(main_dialog::ControlId::DirectText); }
  CPreviewWnd* Preview() { return dialog->findChild<CPreviewWnd*>(); }
  void Click(main_dialog::ControlId id) {
    QWidget* control = Find(id);
    QVERIFY(control != nullptr);
    ClickControl(control);
  }
  // Types printable ASCII, pastes everything else (lines, Chinese), as a user would.
  void Type(main_dialog::ControlId id, const QString& text) { Enter(Find(id), text); }
  static void Enter(QWidget* edit, const QString& text) {
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    const bool ascii = std::all_of(text.begin(), text.end(),
                                   [](QChar c) { return c.unicode() >= 32 && c.unicode() < 128; });
    if (ascii) {
      QTest::keyClicks(edit, text);
      return;
    }
    QApplication::clipboard()->setText(text);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
  }
  // A source file of `bytes` in the temporary folder; its path.
  QString Source(const QString& name, const QByteArray& bytes) {
    const QString path = cwd.FilePath(name);
    WriteBytes(path, bytes);
    return path;
  }
  // The source as the user chooses it in the open-file dialog: the output name follows.
  void Choose(const QString& path) {
    desktop.files.answer = path;
    Click(main_dialog::ControlId::Browse);
  }
  void ConvertDirectly(int type_index, const QString& text) {
    Click(main_dialog::ControlId::ModeDirect);
    Find<QComboBox>(main_dialog::ControlId::SourceType)->setCurrentIndex(type_index);
    Box()->setPlainText(text);
    Click(main_dialog::ControlId::Convert);
  }
  QStringList Texts() const {
    QStringList texts;
    for (const ShownMessage& message : desktop.boxes.shown) texts.append(message.text);
    return texts;
  }
  // Exactly one message box was shown, owned by the dialog, with the program's caption.
  void ExpectOneMessage(const QString& text, platform::MessageIcon icon) const {
    QCOMPARE(desktop.boxes.shown.size(), 1);
    const ShownMessage& shown = desktop.boxes.shown.first();
    QCOMPARE(shown.text, text);
    QCOMPARE(shown.caption, QStringLiteral("Tintra代码着色器 by Orvel"));
    QCOMPARE(shown.icon, icon);
    QVERIFY(shown.has_owner);
  }
  // The box holds `markup` (code-page bytes, lines ending in LF here), all selected and focused.
  void ExpectBoxShows(const QByteArray& markup) {
    QCOMPARE(Box()->CodePageText(), QByteArray(markup).replace("\n", "\r\n").toStdString());
    QCOMPARE(Box()->textCursor().selectionStart(), 0);
    QCOMPARE(Box()->textCursor().selectionEnd(), Box()->document()->characterCount() - 1);
    QVERIFY(Box()->hasFocus());
  }
  QStringList FilesInFolder() const {
    return QDir(cwd.Path())
        .entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
  }
};

}  // namespace tintra::testing
