// The desktop's own message box and pickers, driven by a timer that answers the modal dialog
// the way a user would.
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "platform/qt/message_boxes.h"
#include "platform/qt/pickers.h"
#include "tests/platform_qt/test_support.h"

namespace tintra::platform {
namespace {

// Calls `answer` with the first modal widget that shows up, once.
void AnswerNextModal(std::function<void(QWidget*)> answer) {
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, answer] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      timer->stop();
      timer->deleteLater();
      answer(modal);
    }
  });
  timer->start();
}

struct IconCase {
  MessageIcon icon;
  QMessageBox::Icon expected;
  friend void PrintTo(const IconCase& c, std::ostream* os) { *os << "icon " << int(c.icon); }
};

class MessageBoxTest : public ::testing::TestWithParam<IconCase> {};

TEST_P(MessageBoxTest, ShowsTextCaptionIconAndOneOkButton) {
  QString text, caption;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QList<QAbstractButton*>::size_type buttons = 0;
  AnswerNextModal([&](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(box, nullptr);
    text = box->text();
    caption = box->windowTitle();
    icon = box->icon();
    buttons = box->buttons().size();
    ASSERT_NE(box->button(QMessageBox::Ok), nullptr);
    box->button(QMessageBox::Ok)->click();
  });
  MessageBoxes::Desktop().Show(nullptr, "很抱歉，输出文件不存在！", "Tintra代码着色器 by Orvel",
                               GetParam().icon);
  EXPECT_EQ(text, QStringLiteral("很抱歉，输出文件不存在！"));
  EXPECT_EQ(caption, QStringLiteral("Tintra代码着色器 by Orvel"));
  EXPECT_EQ(icon, GetParam().expected);
  EXPECT_EQ(buttons, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Icons, MessageBoxTest,
    ::testing::Values(IconCase{MessageIcon::None, QMessageBox::NoIcon},
                      IconCase{MessageIcon::Information, QMessageBox::Information},
                      IconCase{MessageIcon::Error, QMessageBox::Critical},
                      IconCase{MessageIcon::Exclamation, QMessageBox::Warning}));

TEST(MessageBoxWidthTest, AShortMessageStillLeavesRoomForTheWholeCaption) {
  const QString caption = QStringLiteral("Tintra代码着色器 by Orvel");
  int box_width = 0;
  int caption_width = 0;
  AnswerNextModal([&](QWidget* modal) {
    box_width = modal->width();
    caption_width = modal->fontMetrics().horizontalAdvance(caption);
    qobject_cast<QMessageBox*>(modal)->button(QMessageBox::Ok)->click();
  });
  MessageBoxes::Desktop().Show(nullptr, QStringLiteral("转换成功！"), caption,
                               MessageIcon::Information);
  // The title bar also holds the window icon and three buttons of about 24 pixels each.
  EXPECT_GE(box_width, caption_width + 4 * 24);
}

TEST(ColorPickerTest, StartsAtTheColourAndGivesTheChosenOne) {
  QColor shown;
  AnswerNextModal([&](QWidget* modal) {
    auto* dialog = qobject_cast<QColorDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    shown = dialog->currentColor();
    dialog->setCurrentColor(QColor(0x12, 0x34, 0x56));
    dialog->accept();
  });
  const std::optional<QColor> picked = ColorPicker::Desktop().Pick(nullptr, QColor(0, 0, 255));
  EXPECT_EQ(shown, QColor(0, 0, 255));
  EXPECT_EQ(picked, QColor(0x12, 0x34, 0x56));
}

TEST(ColorPickerTest, CancelGivesNothing) {
  AnswerNextModal([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
  EXPECT_EQ(ColorPicker::Desktop().Pick(nullptr, QColor(0, 128, 0)), std::nullopt);
}

const QStringList kSourceFilters{"Asm Files (*.asm)", "C/C++ Files (*.cpp *.c)", "All Files (*.*)"};

TEST(FileDialogsTest, OffersTheFiltersAndGivesTheChosenExistingFile) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString source = dir.filePath("a.asm");
  testing::WriteFile(source, "mov eax, 1\r\n");
  QStringList filters;
  QString preselected;
  QFileDialog::FileMode mode = QFileDialog::AnyFile;
  AnswerNextModal([&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    filters = dialog->nameFilters();
    preselected = dialog->selectedNameFilter();
    mode = dialog->fileMode();
    dialog->selectFile(source);
    static_cast<QDialog*>(dialog)->accept();  // QFileDialog::accept is protected
  });
  const std::optional<QString> chosen =
      FileDialogs::Desktop().OpenExistingFile(nullptr, kSourceFilters);
  EXPECT_EQ(filters, kSourceFilters);
  EXPECT_EQ(preselected, kSourceFilters.first());
  EXPECT_EQ(mode, QFileDialog::ExistingFile);
  EXPECT_EQ(chosen, source);
}

TEST(FileDialogsTest, CancelGivesNothing) {
  AnswerNextModal([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
  EXPECT_EQ(FileDialogs::Desktop().OpenExistingFile(nullptr, kSourceFilters), std::nullopt);
}

// Where no window manager hands the focus back, the owner must take it itself, or the Alt
// mnemonics of the dialog would go nowhere once a box or picker has closed.
struct FocusCase {
  const char* name;
  std::function<void(QWidget* owner)> show;
  friend void PrintTo(const FocusCase& c, std::ostream* os) { *os << c.name; }
};

class FocusBackTest : public ::testing::TestWithParam<FocusCase> {};

TEST_P(FocusBackTest, TheOwnerIsTheActiveWindowAgainOnceItCloses) {
  QWidget owner;
  owner.resize(200, 100);
  owner.show();
  owner.activateWindow();
  ASSERT_TRUE(testing::WaitFor([&] { return QApplication::activeWindow() == &owner; }));
  QWidget* seen = nullptr;
  AnswerNextModal([&](QWidget* modal) {
    seen = modal;
    // Closed the way the desktop would: the window disappears and nothing is active.
    modal->close();
    QApplication::setActiveWindow(nullptr);
  });
  GetParam().show(&owner);
  ASSERT_NE(seen, nullptr);
  EXPECT_TRUE(testing::WaitFor([&] { return QApplication::activeWindow() == &owner; }));
}

INSTANTIATE_TEST_SUITE_P(EveryBoxAndPicker, FocusBackTest,
                         ::testing::Values(FocusCase{"message box",
                                                     [](QWidget* owner) {
                                                       MessageBoxes::Desktop().Show(
                                                           owner, "x", "Tintra",
                                                           MessageIcon::Information);
                                                     }},
                                           FocusCase{"colour picker",
                                                     [](QWidget* owner) {
                                                       ColorPicker::Desktop().Pick(owner, Qt::red);
                                                     }},
                                           FocusCase{"file dialog",
                                                     [](QWidget* owner) {
                                                       FileDialogs::Desktop().OpenExistingFile(
                                                           owner, {"All Files (*.*)"});
                                                     }}),
                         [](const auto& row) { return CaseLabel(row.param.name); });

}  // namespace
}  // namespace tintra::platform
