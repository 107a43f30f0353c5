// Qt's own texts speak Chinese once the program's application object exists: the buttons of a
// message box, the large edit box's context menu, the colour and file dialogs.
#include <QAbstractButton>
#include <QColorDialog>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "app/edit_box/direct_text_edit.h"
#include "app/startup/colorizer_app.h"

namespace {

QStringList ActionTexts(const QMenu& menu) {
  QStringList texts;
  for (const QAction* action : menu.actions()) {
    if (!action->isSeparator()) texts.append(action->text());
  }
  return texts;
}

QStringList ButtonTexts(const QWidget& dialog) {
  QStringList texts;
  for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
    if (!button->text().isEmpty()) texts.append(button->text());
  }
  return texts;
}

bool AnyContains(const QStringList& texts, const QString& part) {
  for (const QString& text : texts) {
    if (text.contains(part)) return true;
  }
  return false;
}

}  // namespace

class QtTranslationTest : public QObject {
  Q_OBJECT

 private slots:
  void MessageBoxButtonsAreChinese_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("text");
    QTest::addRow("ok") << int(QMessageBox::Ok) << QString("确定");
    QTest::addRow("cancel") << int(QMessageBox::Cancel) << QString("取消");
  }
  void MessageBoxButtonsAreChinese() {
    QFETCH(int, button);
    QFETCH(QString, text);
    QMessageBox box(QMessageBox::Information, "Tintra", "x", QMessageBox::StandardButton(button));
    QVERIFY(box.button(QMessageBox::StandardButton(button)) != nullptr);
    QVERIFY2(box.button(QMessageBox::StandardButton(button))->text().contains(text),
             qPrintable(box.button(QMessageBox::StandardButton(button))->text()));
  }

  void EditBoxContextMenuIsChinese_data() {
    QTest::addColumn<QString>("entry");
    QTest::addRow("copy") << QString("复制");
    QTest::addRow("paste") << QString("粘贴");
    QTest::addRow("cut") << QString("剪切");
    QTest::addRow("select all") << QString("全选");
  }
  void EditBoxContextMenuIsChinese() {
    QFETCH(QString, entry);
    tintra::CDirectTextEdit edit;
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    const QStringList texts = ActionTexts(*menu);
    QVERIFY2(AnyContains(texts, entry), qPrintable(texts.join(" | ")));
    QVERIFY2(!AnyContains(texts, "Copy"), qPrintable(texts.join(" | ")));
  }

  void ColourDialogIsChinese() {
    QColorDialog dialog;
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    const QStringList texts = ButtonTexts(dialog);
    QVERIFY2(AnyContains(texts, "自定义颜色"), qPrintable(texts.join(" | ")));
    QVERIFY2(AnyContains(texts, "取消"), qPrintable(texts.join(" | ")));
  }

  void FileDialogIsChinese() {
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    const QStringList texts = ButtonTexts(dialog);
    QVERIFY2(AnyContains(texts, "打开"), qPrintable(texts.join(" | ")));
    QVERIFY2(AnyContains(texts, "取消"), qPrintable(texts.join(" | ")));
  }
};

int main(int argc, char** argv) {
  // The program's own start-up, not a copy of it.
  tintra::CColorizerApp app(argc, argv);
  QtTranslationTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "qt_translation_test.moc"
