// Every text of the main, About and Settings dialogs, measured on the screen as drawn under a
// light and a dark theme: each must reach the contrast that text needs against what it is drawn
// on, idle and under the pointer. The preview shows the page black on white in both.
//
// A text is measured by drawing its control twice, with the text and without it: the pixels
// that differ are the text's, and the strongest of them against the pixel it covers is the
// text's contrast (antialiased edges only soften it).
#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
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

// The strongest contrast of a text's pixels against what lies under them, in `window`.
double TextContrast(QWidget* window, QWidget* control, const ShownText& text) {
  const QRect area(control->mapTo(window, QPoint(0, 0)), control->size());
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
