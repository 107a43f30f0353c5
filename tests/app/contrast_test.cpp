// Every text of the main, About and Settings dialogs, measured on the screen as drawn under a
// light and a dark theme: each must reach the contrast that text needs against what it is drawn
// on, idle and under the pointer. The preview shows the page black on white in both.
//
// A text is measured by drawing its control twice, with the text and without it: the pixels
// that differ are the text's, and the strongest of them against the pixel it covers is the
// text's contrast (antialiased edges only soften it).
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QStyleFactory>
#include <QTextBrowser>
#include <QtTest>
#include <functional>
#include <memory>

#include "app/about_dialog.h"
#include "app/settings_dialog.h"
#include "controls/hover_button.h"
#include "controls/link_label.h"
#include "controls/readable_color.h"
#include "controls/static_edge_edit.h"
#include "dark_palette.h"
#include "engine/conversion_settings.h"
#include "main_dialog_support.h"
#include "platform/qt/message_boxes.h"

using tintra::ContrastRatio;
using tintra::main_dialog::ControlId;
using namespace tintra::testing;

namespace {

QPalette ThemePalette(const QString& theme) {
  if (theme == "dark") return DarkPalette();
  const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
  return fusion->standardPalette();
}

// How to read and replace the text a control shows; none for controls without text.
struct ShownText {
  std::function<QString()> get;
  std::function<void(const QString&)> set;
};

std::optional<ShownText> ShownTextOf(QWidget* control) {
  if (auto* label = qobject_cast<QLabel*>(control)) {
    if (label->text().isEmpty()) return std::nullopt;
    return ShownText{[=] { return label->text(); }, [=](const QString& t) { label->setText(t); }};
  }
  if (auto* button = qobject_cast<QAbstractButton*>(control)) {
    if (button->text().isEmpty()) return std::nullopt;
    return ShownText{[=] { return button->text(); }, [=](const QString& t) { button->setText(t); }};
  }
  if (auto* group = qobject_cast<QGroupBox*>(control)) {
    if (group->title().isEmpty()) return std::nullopt;
    return ShownText{[=] { return group->title(); }, [=](const QString& t) { group->setTitle(t); }};
  }
  if (auto* edit = qobject_cast<QLineEdit*>(control)) {
    return ShownText{[=] { return edit->text(); }, [=](const QString& t) { edit->setText(t); }};
  }
  if (auto* list = qobject_cast<QComboBox*>(control)) {
    return ShownText{[=] { return list->currentText(); },
                     [=](const QString& t) { list->setItemText(list->currentIndex(), t); }};
  }
  if (auto* box = qobject_cast<QPlainTextEdit*>(control)) {
    return ShownText{[=] { return box->toPlainText(); },
                     [=](const QString& t) { box->setPlainText(t); }};
  }
  return std::nullopt;
}

// The strongest contrast of a text's pixels against what lies under them, in `area` of
// `window`.
double TextContrastIn(QWidget* window, const QRect& area, const ShownText& text) {
  const QString shown = text.get();
  const QImage with = window->grab(area).toImage();
  text.set(QString());
  const QImage without = window->grab(area).toImage();
  text.set(shown);
  double strongest = 1.0;
  for (int y = 0; y < with.height(); ++y) {
    for (int x = 0; x < with.width(); ++x) {
      if (with.pixel(x, y) == without.pixel(x, y)) continue;
      strongest =
          std::max(strongest, ContrastRatio(with.pixelColor(x, y), without.pixelColor(x, y)));
    }
  }
  return strongest;
}

double TextContrast(QWidget* window, QWidget* control, const ShownText& text) {
  return TextContrastIn(window, QRect(control->mapTo(window, QPoint(0, 0)), control->size()), text);
}

// Disabled controls are left out, as their text tells nothing then; the sunken edits of the
// settings dialog are disabled by design and show the colours' values, so they count.
bool Measured(QWidget* control) {
  return control->isVisible() &&
         (control->isEnabled() || qobject_cast<tintra::CStaticEdgeEdit*>(control) != nullptr);
}

// Every text of `window` that fails, with its contrast; the sample goes into empty edits.
QStringList FaintTexts(QWidget* window) {
  QStringList faint;
  for (QWidget* control : window->findChildren<QWidget*>()) {
    if (!Measured(control)) continue;
    std::optional<ShownText> text = ShownTextOf(control);
    if (!text) continue;
    if (text->get().isEmpty()) text->set(QStringLiteral("a.cpp 文件"));
    const auto measure = [&](const char* state) {
      const double contrast = TextContrast(window, control, *text);
      if (contrast < tintra::kReadableContrast) {
        faint.append(QStringLiteral("%1 \"%2\" %3: %4:1")
                         .arg(QString::fromLatin1(control->metaObject()->className()), text->get(),
                              QString::fromLatin1(state), QString::number(contrast, 'f', 2)));
      }
    };
    measure("idle");
    if (qobject_cast<tintra::CHoverButton*>(control) ||
        qobject_cast<tintra::CLinkLabel*>(control)) {
      QTest::mouseMove(control, control->rect().center());
      QTest::qWait(20);
      measure("under the pointer");
      QTest::mouseMove(window, QPoint(1, 1));
      QTest::qWait(150);  // the link notices the pointer leaving by polling
    }
  }
  return faint;
}

void AddThemeRows() {
  QTest::addColumn<QString>("theme");
  QTest::newRow("light") << "light";
  QTest::newRow("dark") << "dark";
}

}  // namespace

class ContrastTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QApplication::setStyle(QStringLiteral("Fusion")); }
  void cleanup() { QApplication::setPalette(ThemePalette("light")); }

  void MainDialogTextsReadInEitherMode_data() { AddThemeRows(); }
  void MainDialogTextsReadInEitherMode() {
    QFETCH(QString, theme);
    QApplication::setPalette(ThemePalette(theme));
    RunningDialog run;
    {
      const QStringList faint = FaintTexts(run.dialog.get());
      QVERIFY2(faint.isEmpty(), qPrintable(faint.join("; ")));
    }
    run.Click(ControlId::ModeDirect);
    {
      const QStringList faint = FaintTexts(run.dialog.get());
      QVERIFY2(faint.isEmpty(), qPrintable(faint.join("; ")));
    }
  }

  void AboutTextsRead_data() { AddThemeRows(); }
  void AboutTextsRead() {
    QFETCH(QString, theme);
    QApplication::setPalette(ThemePalette(theme));
    tintra::CAboutDlg about;
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    {
      const QStringList faint = FaintTexts(&about);
      QVERIFY2(faint.isEmpty(), qPrintable(faint.join("; ")));
    }
  }

  void SettingsTextsRead_data() { AddThemeRows(); }
  void SettingsTextsRead() {
    QFETCH(QString, theme);
    QApplication::setPalette(ThemePalette(theme));
    tintra::ConversionSettings settings;
    tintra::CSettingsDlg dialog(settings, true);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    {
      const QStringList faint = FaintTexts(&dialog);
      QVERIFY2(faint.isEmpty(), qPrintable(faint.join("; ")));
    }
  }

  // Every entry of the open type list, all the shipped languages, reads; the picked one (also
  // under the pointer) is drawn on a selection that its text reads on and that stands out from
  // the entries around it. The picked entry's colours are measured as drawn, not its glyphs:
  // the dialog font's thin Latin strokes never cover a whole pixel, which no selection colour
  // short of black makes up for.
  void OpenTypeListEntriesRead_data() { AddThemeRows(); }
  void OpenTypeListEntriesRead() {
    QFETCH(QString, theme);
    QApplication::setPalette(ThemePalette(theme));
    RunningDialog run;
    run.dialog->SetSyntaxFolder(QStringLiteral(TINTRA_SHIPPED_STX));
    run.Click(ControlId::ModeDirect);
    auto* list = run.Find<QComboBox>(ControlId::SourceType);
    QVERIFY(list->count() > 40);
    QStringList faint;
    for (int row = 0; row < list->count(); ++row) {
      const int picked = row == 0 ? 1 : row - 1;
      list->setCurrentIndex(picked);
      list->showPopup();
      QAbstractItemView* view = list->view();
      QWidget* popup = view->window();
      QVERIFY(QTest::qWaitForWindowExposed(popup));
      // The list scrolls: the entry comes into view first.
      view->scrollTo(view->model()->index(row, 0));
      const auto area_of = [&](int entry) {
        const QRect shown =
            view->visualRect(view->model()->index(entry, 0)).intersected(view->viewport()->rect());
        return QRect(view->viewport()->mapTo(popup, shown.topLeft()), shown.size());
      };
      const ShownText text{[=] { return list->itemText(row); },
                           [=](const QString& t) { list->setItemText(row, t); }};
      const double contrast = TextContrastIn(popup, area_of(row), text);
      if (contrast < tintra::kReadableContrast) {
        faint.append(QStringLiteral("%1: %2:1").arg(text.get(), QString::number(contrast, 'f', 2)));
      }
      const QImage idle = popup->grab().toImage();
      const QColor around = idle.pixelColor(area_of(row).topRight() + QPoint(-2, 2));
      // The pointer on the entry picks it, as the desktop's lists do.
      const QPoint on_entry = view->visualRect(view->model()->index(row, 0)).center();
      QMouseEvent move(QEvent::MouseMove, on_entry, view->viewport()->mapToGlobal(on_entry),
                       Qt::NoButton, Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(view->viewport(), &move);
      QTRY_COMPARE(view->currentIndex().row(), row);
      const QImage hovered = popup->grab().toImage();
      const QColor selection = hovered.pixelColor(area_of(row).topRight() + QPoint(-2, 2));
      const QColor ink = view->palette().color(QPalette::Active, QPalette::HighlightedText);
      if (ContrastRatio(ink, selection) < tintra::kReadableContrast || selection == around) {
        faint.append(QStringLiteral("%1 picked: %2 on %3 among %4")
                         .arg(text.get(), ink.name(), selection.name(), around.name()));
      }
      list->hidePopup();
    }
    QVERIFY2(faint.isEmpty(), qPrintable(faint.join("; ")));
  }

  // The desktop's message boxes, as every message of the program comes in them.
  void MessageBoxTextsRead_data() { AddThemeRows(); }
  void MessageBoxTextsRead() {
    QFETCH(QString, theme);
    QApplication::setPalette(ThemePalette(theme));
    QWidget owner;
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    QStringList faint;
    bool measured = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr || !box->isVisible()) return;
      poll.stop();
      // Closed in every case: the modal Show below returns only once the box is gone.
      if (QTest::qWaitForWindowExposed(box)) {
        faint = FaintTexts(box);
        measured = true;
      }
      box->accept();
    });
    poll.start(20);
    tintra::platform::MessageBoxes::Desktop().Show(
        &owner, QStringLiteral("读取 a.cpp 文件时出错！ (没有那个文件或目录)"),
        QStringLiteral("Tintra代码着色器 by Orvel"), tintra::platform::MessageIcon::Error);
    QVERIFY(measured);
    QVERIFY2(faint.isEmpty(), qPrintable(faint.join("; ")));
  }

  // The page in the preview is the browser's, black on white, under any theme.
  void PreviewShowsThePageBlackOnWhite_data() { AddThemeRows(); }
  void PreviewShowsThePageBlackOnWhite() {
    QFETCH(QString, theme);
    QApplication::setPalette(ThemePalette(theme));
    RunningDialog run;
    run.ConvertDirectly(1, QStringLiteral("int x; // note"));
    QTest::keyClick(run.dialog.get(), Qt::Key_F5);
    QTextBrowser* page = run.Preview()->View();
    QVERIFY(QTest::qWaitForWindowExposed(run.Preview()));
    const QImage shown = page->viewport()->grab().toImage();
    QCOMPARE(shown.pixelColor(shown.width() - 2, shown.height() - 2), QColor(Qt::white));
    QCOMPARE(page->palette().color(QPalette::Text), QColor(Qt::black));
    QCOMPARE(page->palette().color(QPalette::Base), QColor(Qt::white));
  }
};

QTEST_MAIN(ContrastTest)
#include "contrast_test.moc"
