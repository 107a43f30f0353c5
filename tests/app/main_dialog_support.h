// What the main dialog's tests share: recorders that stand in for the desktop's message boxes,
// open-file dialog and shell and answer like a user would, a temporary current folder (the
// dialog reads and writes Tintra.ini there), and finding controls by their template id.
#pragma once

#include <QDir>
#include <QFile>
#include <QList>
#include <QRadioButton>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>
#include <optional>
#include <string>

#include "app/main_dialog/main_dialog_ids.h"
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

}  // namespace tintra::testing
