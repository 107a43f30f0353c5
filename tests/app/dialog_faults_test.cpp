// The main dialog when things go wrong for its user: an output document that cannot be written,
// a source that vanished, is a folder or is far too big, a conversion that runs out of memory,
// and a damaged settings file. Each ends with a clear message box, and nothing is lost.
//
// Running out of memory is made real for this program alone: while armed, every allocation of
// operator new from a given size on throws std::bad_alloc, as a full memory would; and apart
// from it every malloc, where Qt takes the memory of its strings, returns none.
#include <sys/resource.h>
#include <sys/stat.h>

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <functional>
#include <new>

#include "app/edit_box/direct_text_edit.h"
#include "app/edit_box/text_pieces.h"
#include "app/text_edge.h"
#include "app/main_dialog/colorizer_dialog.h"
#include "main_dialog_support.h"
#include "tests/platform/file_size_limit.h"

namespace {

// 0: allocations never fail.
std::atomic<std::size_t> g_fail_from_size{0};
// The same for malloc, where Qt's strings take their memory.
std::atomic<std::size_t> g_fail_malloc_from_size{0};

}  // namespace

// The sanitizer's own malloc keeps its place: it must see every allocation.
#if !defined(__SANITIZE_ADDRESS__)
extern "C" void* __libc_malloc(std::size_t size) noexcept;
extern "C" void* malloc(std::size_t size) noexcept {
  const std::size_t fail_from = g_fail_malloc_from_size.load(std::memory_order_relaxed);
  if (fail_from != 0 && size >= fail_from) {
    errno = ENOMEM;
    return nullptr;
  }
  return __libc_malloc(size);
}
#define TINTRA_FAILS_MALLOC 1
#endif

void* operator new(std::size_t size) {
  const std::size_t fail_from = g_fail_from_size.load(std::memory_order_relaxed);
  if (fail_from != 0 && size >= fail_from) throw std::bad_alloc();
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  return ::operator new(size);
}
void operator delete(void* memory) noexcept {
  std::free(memory);
}
void operator delete[](void* memory) noexcept {
  std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
  std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
  std::free(memory);
}

using tintra::CColorizerDlg;
using tintra::CDirectTextEdit;
using tintra::main_dialog::ControlId;
using tintra::platform::MessageIcon;
using namespace tintra::testing;

Q_DECLARE_METATYPE(MessageIcon)

namespace {

const QString kCaption = QStringLiteral("Tintra代码着色器 by Orvel");
const QString kOutOfMemory = QStringLiteral("很抱歉，内存不足，无法完成转换！");

// About `bytes` bytes of C source whose markup is several times bigger: tabs become spaces.
QByteArray TabbedSource(int bytes) {
  QByteArray source;
  while (source.size() < bytes) source += "\tint x;\t// tab\r\n";
  return source;
}

// Fails every allocation of `size` bytes or more while it lives.
class FailingAllocations {
 public:
  explicit FailingAllocations(std::size_t size) { g_fail_from_size = size; }
  ~FailingAllocations() { g_fail_from_size = 0; }
};

// Three pieces of short lines: the box takes it in pieces, the first of them (80 KB) allocated
// on its own after the text itself is shared.
QString ThreePieces() {
  QString text;
  for (int line = 0; line < 3 * tintra::kPieceLines; ++line) text += QStringLiteral("int x = 1\n");
  return text;
}

// The box's text as a conversion reads it and as a copy of all of it gives it: the two agree.
void ExpectBoxInStep(CDirectTextEdit& box, const QString& text) {
  box.selectAll();
  QApplication::clipboard()->clear();
  box.copy();
  QCOMPARE(QApplication::clipboard()->text(), text);
  QCOMPARE(box.CodePageText(), tintra::ToCodePage(QString(text).replace("\n", "\r\n")));
}

// Fails every malloc of `size` bytes or more while it lives: the memory of Qt's strings.
class FailingMallocs {
 public:
  explicit FailingMallocs(std::size_t size) { g_fail_malloc_from_size = size; }
  ~FailingMallocs() { g_fail_malloc_from_size = 0; }
};

long PeakResidentKb() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Runs `handle` on the settings dialog that `trigger` opens.
bool WithSettingsDialog(const std::function<void()>& trigger,
                        const std::function<void(QWidget*)>& handle) {
  bool seen = false;
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->inherits("tintra::CSettingsDlg")) return;
    seen = true;
    poll.stop();
    handle(modal);
  });
  poll.start();
  trigger();
  return QTest::qWaitFor([&] { return seen; }, 3000);
}

QStringList IniLines(const QString& path) {
  return QString::fromUtf8(ReadBytes(path)).split(QRegularExpression("\r?\n"));
}

}  // namespace

class DialogFaultsTest : public QObject {
  Q_OBJECT

 private slots:
  // Where the document should go, made before converting: "@" is the temporary folder.
  void DocumentThatCannotBeWrittenIsAnErrorNeverASuccess_data() {
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("folder");  // a folder to make first, "" for none
    QTest::addColumn<QString>("reason");
    QTest::newRow("full device") << "/dev/full"
                                 << ""
                                 << "设备上没有空间";
    QTest::newRow("the folder itself") << "@"
                                       << ""
                                       << "是一个目录";
    QTest::newRow("folder in its place") << "@/a.c.htm"
                                         << "@/a.c.htm"
                                         << "是一个目录";
    QTest::newRow("missing folder") << "@/gone/a.c.htm"
                                    << ""
                                    << "没有那个文件或目录";
  }

  void DocumentThatCannotBeWrittenIsAnErrorNeverASuccess() {
    QFETCH(QString, output);
    QFETCH(QString, folder);
    QFETCH(QString, reason);
    if (output == "/dev/full" && !QFileInfo::exists(output)) QSKIP("no /dev/full here");
    RunningDialog run;
    output.replace("@", run.cwd.Path());
    if (!folder.isEmpty()) QVERIFY(QDir().mkpath(folder.replace("@", run.cwd.Path())));
    // Big enough that the full device takes the first part and fails on the rest.
    run.Choose(run.Source(QStringLiteral("a.c"), TabbedSource(256 * 1024)));
    run.Find<QLineEdit>(ControlId::OutputPath)->setText(output);

    run.Click(ControlId::Convert);

    run.ExpectOneMessage(
        QStringLiteral("创建 ") + output + QStringLiteral(" 文件时出错！ (") + reason + ")",
        MessageIcon::Error);
    // The markup still reaches the box, ready to be copied by hand.
    QVERIFY(
        run.Box()->toPlainText().startsWith(QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;int&nbsp;x;")));
  }

  void WriteFailingPartWayLeavesTheOldDocument() {
    RunningDialog run;
    const QString source = run.Source(QStringLiteral("a.c"), TabbedSource(64 * 1024));
    run.Choose(source);
    const QString output = source + ".htm";
    WriteBytes(output, "old document");
    {
      // As a full disk: the first 16 KB of the new document go in, the rest does not.
      FileSizeLimit limit(16 * 1024);
      QVERIFY(limit.Ok());
      run.Click(ControlId::Convert);
    }
    run.ExpectOneMessage(
        QStringLiteral("创建 ") + output + QStringLiteral(" 文件时出错！ (文件过大)"),
        MessageIcon::Error);
    QCOMPARE(ReadBytes(output), QByteArray("old document"));
    // No temporary file is left beside it.
    QCOMPARE(run.FilesInFolder(), QStringList({"a.c", "a.c.htm"}));
  }

  // What becomes of the chosen source before Convert is pressed.
  void SourceThatCannotBeReadIsAReadError_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("reason");
    QTest::newRow("deleted after choosing") << "vanished"
                                            << "没有那个文件或目录";
    QTest::newRow("folder") << "folder"
                            << "是一个目录";
    QTest::newRow("2 GB sparse file") << "huge"
                                      << "文件过大；最多转换 128 MiB";
    QTest::newRow("FIFO without a writer") << "fifo"
                                           << "不是普通文件";
  }

  void SourceThatCannotBeReadIsAReadError() {
    QFETCH(QString, fault);
    QFETCH(QString, reason);
    RunningDialog run;
    const QString source = run.cwd.FilePath(QStringLiteral("s.c"));
    if (fault == "folder") QVERIFY(QDir().mkdir(source));
    if (fault == "fifo") QCOMPARE(::mkfifo(QFile::encodeName(source).constData(), 0600), 0);
    if (fault != "folder" && fault != "fifo") WriteBytes(source, "int x;");
    if (fault == "huge") QVERIFY(QFile::resize(source, qint64{2} << 30));
    run.Choose(source);
    if (fault == "vanished") QVERIFY(QFile::remove(source));
    run.Box()->setPlainText(QStringLiteral("kept"));
    const long peak_before = PeakResidentKb();

    run.Click(ControlId::Convert);

    run.ExpectOneMessage(
        QStringLiteral("读取 ") + source + QStringLiteral(" 文件时出错！ (") + reason + ")",
        MessageIcon::Error);
    QCOMPARE(run.Box()->toPlainText(), QStringLiteral("kept"));
    QVERIFY(!QFileInfo::exists(source + ".htm"));
    // The huge file is refused from its size: not a byte of it came into memory.
    QVERIFY2(PeakResidentKb() - peak_before < 64 * 1024,
             qPrintable(QString::number(PeakResidentKb() - peak_before) + " KB more"));
  }

  void OutOfMemoryInFileModeIsAMessageAndTheDialogGoesOn() {
    RunningDialog run;
    // The source (64 KB) is read; its markup, several times bigger, finds no memory.
    const QString source = run.Source(QStringLiteral("a.c"), TabbedSource(64 * 1024));
    run.Choose(source);
    run.Box()->setPlainText(QStringLiteral("kept"));
    {
      FailingAllocations full(256 * 1024);
      run.Click(ControlId::Convert);
    }
    run.ExpectOneMessage(kOutOfMemory, MessageIcon::Error);
    QCOMPARE(run.Box()->toPlainText(), QStringLiteral("kept"));
    QCOMPARE(run.FilesInFolder(), QStringList({"a.c"}));

    // With memory back, the same command converts.
    run.Click(ControlId::Convert);
    QCOMPARE(run.desktop.boxes.shown.size(), 2);
    QCOMPARE(run.desktop.boxes.shown[1].text,
             QStringLiteral("输出文件 ") + source + QStringLiteral(".htm 成功！"));
    QVERIFY(
        run.Box()->toPlainText().startsWith(QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;int&nbsp;x;")));
  }

  void OutOfMemoryInDirectModeKeepsThePastedText() {
    RunningDialog run;
    const QString pasted = QString::fromLatin1(TabbedSource(64 * 1024));
    {
      FailingAllocations full(256 * 1024);
      run.ConvertDirectly(2, pasted);
    }
    run.ExpectOneMessage(kOutOfMemory, MessageIcon::Error);
    QCOMPARE(run.Box()->CodePageText(), pasted.toStdString());
    QCOMPARE(run.dialog->TypeString(), QStringLiteral("c"));
  }

  // The box holds the markup of a first conversion; a second one, of that markup, runs out of
  // memory: the box and what an undo brings back (the first paste) are as they were.
  void OutOfMemoryLeavesTheBoxAndItsUndoAsTheyWere() {
    RunningDialog run;
    const QByteArray pasted = TabbedSource(16 * 1024);
    run.Click(ControlId::ModeDirect);
    run.Find<QComboBox>(ControlId::SourceType)->setCurrentIndex(2);
    QApplication::clipboard()->setText(QString::fromLatin1(pasted));
    QTest::keyClick(run.Box(), Qt::Key_V, Qt::ControlModifier);
    run.Click(ControlId::Convert);
    const std::string markup = run.Box()->CodePageText();
    {
      FailingAllocations full(256 * 1024);
      run.Click(ControlId::Convert);
    }
    QCOMPARE(run.desktop.boxes.shown.size(), 2);
    QCOMPARE(run.desktop.boxes.shown[1].text, kOutOfMemory);
    QCOMPARE(run.Box()->CodePageText(), markup);
    QTest::keyClick(run.Box(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(run.Box()->CodePageText(), pasted.toStdString());
  }

  // The text an undo or redo brings back does not fit: the box is left empty, in step with what
  // it copies, the user is told, and the paste is still there for an undo once memory is back.
  void FailedUndoOrRedoIsReportedAndKeepsThePaste_data() {
    QTest::addColumn<bool>("redo");
    QTest::newRow("undo") << false;
    QTest::newRow("redo") << true;
  }

  void FailedUndoOrRedoIsReportedAndKeepsThePaste() {
    QFETCH(bool, redo);
#ifndef TINTRA_FAILS_MALLOC
    QSKIP("malloc belongs to the sanitizer");
#endif
    CDirectTextEdit box;
    QSignalSpy reported(&box, &CDirectTextEdit::OutOfMemory);
    const QString big = ThreePieces();
    const QString small = QStringLiteral("int y;\n");
    const QString paste = redo ? small : big;
    box.SetOriginalText(paste);
    box.ReplaceUndoably(redo ? big : small);
    if (redo) box.undo();
    {
      FailingMallocs full(64 * 1024);
      if (redo) {
        box.redo();
      } else {
        box.undo();
      }
    }
    QCOMPARE(reported.count(), 1);
    ExpectBoxInStep(box, QString());
    box.undo();
    ExpectBoxInStep(box, paste);
  }

  // The replacement does not fit once the box has started taking it: the box is empty, and an
  // undo brings back what it held.
  void ReplacementThatRunsOutOfMemoryKeepsWhatTheBoxHeld() {
#ifndef TINTRA_FAILS_MALLOC
    QSKIP("malloc belongs to the sanitizer");
#endif
    CDirectTextEdit box;
    const QString big = ThreePieces();
    const QString paste = QStringLiteral("int y;\n");
    box.SetOriginalText(paste);
    {
      FailingMallocs full(64 * 1024);
      QVERIFY_THROWS_EXCEPTION(std::bad_alloc, box.ReplaceUndoably(big));
    }
    ExpectBoxInStep(box, QString());
    box.undo();
    ExpectBoxInStep(box, paste);
  }

  // The box takes the focus while a big text still comes in: it starts again with the last
  // piece, which finds no memory. Whether the focus comes from the event loop or from a call,
  // the user is told once, the box is empty and in step, and it takes the next text.
  void FocusDuringFillThatRunsOutOfMemoryIsReported_data() {
    QTest::addColumn<bool>("by_tab");
    QTest::newRow("Tab key") << true;
    QTest::newRow("setFocus") << false;
  }

  void FocusDuringFillThatRunsOutOfMemoryIsReported() {
    QFETCH(bool, by_tab);
#ifndef TINTRA_FAILS_MALLOC
    QSKIP("malloc belongs to the sanitizer");
#endif
    QWidget window;
    auto* before = new QLineEdit(&window);
    auto* box = new CDirectTextEdit(&window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(before);
    layout->addWidget(box);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    before->setFocus();
    QSignalSpy reported(box, &CDirectTextEdit::OutOfMemory);
    box->SetOriginalText(ThreePieces());
    QVERIFY(box->IsFilling());
    {
      FailingMallocs full(64 * 1024);
      if (by_tab) {
        QTest::keyClick(before, Qt::Key_Tab);
      } else {
        box->setFocus(Qt::OtherFocusReason);
      }
    }
    QVERIFY(box->hasFocus());
    QCOMPARE(reported.count(), 1);
    QVERIFY(!box->IsFilling());
    ExpectBoxInStep(*box, QString());
    const QString next = QStringLiteral("int y;\n");
    box->SetOriginalText(next);
    ExpectBoxInStep(*box, next);
  }

  // Selecting all during a fill, as a conversion does after showing its markup, passes the
  // exception on to its caller with the box empty, never showing part of a text.
  void SelectAllDuringFillThatRunsOutOfMemoryEmptiesTheBox() {
#ifndef TINTRA_FAILS_MALLOC
    QSKIP("malloc belongs to the sanitizer");
#endif
    CDirectTextEdit box;
    box.SetOriginalText(ThreePieces());
    QVERIFY(box.IsFilling());
    {
      FailingMallocs full(64 * 1024);
      QVERIFY_THROWS_EXCEPTION(std::bad_alloc, box.selectAll());
    }
    QVERIFY(!box.IsFilling());
    ExpectBoxInStep(box, QString());
  }

  // The file as a careless hand or a broken disk leaves it; what OK in the settings dialog
  // stores, if it is pressed.
  void DamagedSettingsFileStillStartsAndConvertsWithBoundedCounts_data() {
    QTest::addColumn<bool>("ok");
    QTest::newRow("settings cancelled") << false;
    QTest::newRow("settings confirmed") << true;
  }

  void DamagedSettingsFileStillStartsAndConvertsWithBoundedCounts() {
    QFETCH(bool, ok);
    RunningDialog run;
    const QString ini = run.cwd.FilePath(QStringLiteral("Tintra.ini"));
    static const char kDamaged[] =
        "\x01garbage=[=\n[MISC\n\xFF\xFE\n[MISC]\nTAB_SPACE=2000000000\n"
        "LINE_NUM_INDENT=40\nnul\0inside=3\n";
    const QByteArray damaged(kDamaged, sizeof kDamaged - 1);
    run.dialog.reset();  // it writes its settings as it ends
    WriteBytes(ini, damaged);
    run.Start();
    QCOMPARE(run.dialog->Settings().m_nTabSpace, 2000000000);

    // A tab is written as the most units a count gives, not two thousand million.
    run.ConvertDirectly(2, QStringLiteral("\tx"));
    QString expected;
    for (int unit = 0; unit < 1000; ++unit) expected += QStringLiteral("&nbsp;");
    QCOMPARE(run.Box()->CodePageText(), (expected + "x").toStdString());

    // The spins show the nearest end of their ranges: the tab width from the low half of its
    // value (negative here), as the classic control takes it.
    QString tab_shown, indent_shown;
    QVERIFY(WithSettingsDialog(
        [&] { run.Click(ControlId::Settings); },
        [&](QWidget* settings) {
          tab_shown = settings->findChild<QLineEdit*>("tabSpaceEdit")->text();
          indent_shown = settings->findChild<QLineEdit*>("lineNumIndentEdit")->text();
          QWidget* button = settings->findChild<QWidget*>(ok ? "okButton" : "cancelButton");
          QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
        }));
    QCOMPARE(tab_shown, QStringLiteral("1"));
    QCOMPARE(indent_shown, QStringLiteral("10"));
    run.End();

    const QStringList lines = IniLines(ini);
    QVERIFY(lines.contains(ok ? "TAB_SPACE=1" : "TAB_SPACE=2000000000"));
    QVERIFY(lines.contains(ok ? "LINE_NUM_INDENT=10" : "LINE_NUM_INDENT=40"));
    // The lines that are no setting stay as they were, byte for byte.
    const QByteArray written = ReadBytes(ini);
    for (const QByteArray& kept :
         {QByteArray("\x01garbage=[=\n[MISC\n\xFF\xFE\n"), QByteArray("nul\0inside=3\n", 13)}) {
      QVERIFY(written.contains(kept));
    }
    QVERIFY(run.desktop.boxes.shown.size() == 1);  // only the conversion's success
  }
  // A Tintra.ini that is there but cannot be read: the user hears of it at start, and the file
  // is never written at exit, even once it can be read again, since the values held are the
  // defaults and not the user's.
  void UnreadableSettingsFileIsToldAtStartAndNeverWritten_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("reason");
    QTest::newRow("folder") << "folder"
                            << "是一个目录";
    QTest::newRow("FIFO") << "fifo"
                          << "不是普通文件";
    QTest::newRow("endless device") << "device"
                                    << "不是普通文件";
    QTest::newRow("over 4 MiB") << "large"
                                << "文件过大；最多读取 4 MiB";
  }

  void UnreadableSettingsFileIsToldAtStartAndNeverWritten() {
    QFETCH(QString, fault);
    QFETCH(QString, reason);
    RunningDialog run;
    run.dialog.reset();  // it writes its settings as it ends
    const QString ini = run.cwd.FilePath(QStringLiteral("Tintra.ini"));
    const QByteArray path = QFile::encodeName(ini);
    QFile::remove(ini);  // the one the first dialog wrote
    if (fault == "folder") QVERIFY(QDir().mkdir(ini));
    if (fault == "fifo") QCOMPARE(::mkfifo(path.constData(), 0600), 0);
    if (fault == "device") QVERIFY(QFile::link(QStringLiteral("/dev/zero"), ini));
    if (fault == "large") {
      QVERIFY(WriteBytes(ini, "[MISC]\nTAB_SPACE=8\n"));
      QVERIFY(QFile::resize(ini, (4 << 20) + 1));
    }
    run.Start();
    QTRY_COMPARE(run.desktop.boxes.shown.size(), 1);
    run.ExpectOneMessage(
        QStringLiteral("读取 ") + ini + QStringLiteral(" 文件时出错！ (") + reason + ")",
        MessageIcon::Error);
    QCOMPARE(run.dialog->Settings(), tintra::ConversionSettings{});

    // Mended while the dialog runs: the user's own file, which the exit must not touch.
    const QByteArray own("[COLORS]\nKeyword=00FF00\n; mine\n");
    if (fault == "folder") QVERIFY(QDir().rmdir(ini));
    if (fault != "folder") QVERIFY(QFile::remove(ini));
    QVERIFY(WriteBytes(ini, own));
    run.End();
    QCOMPARE(ReadBytes(ini), own);
    QCOMPARE(run.desktop.boxes.shown.size(), 1);
  }

  // A syntax file that is a device, a FIFO or too large is not read: one read error with the
  // reason, then the conversion goes on without word colours.
  void SyntaxFileThatCannotBeReadIsAReadError_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("reason");
    QTest::newRow("endless device") << "device"
                                    << "不是普通文件";
    QTest::newRow("FIFO") << "fifo"
                          << "不是普通文件";
    QTest::newRow("over 64 MiB") << "large"
                                 << "文件过大；最多读取 64 MiB";
  }

  void SyntaxFileThatCannotBeReadIsAReadError() {
    QFETCH(QString, fault);
    QFETCH(QString, reason);
    RunningDialog run;
    const QString stx = run.cwd.FilePath(QStringLiteral("stx"));
    QVERIFY(QDir().mkdir(stx));
    const QString file = stx + QStringLiteral("/c.stx");
    if (fault == "device") QVERIFY(QFile::link(QStringLiteral("/dev/urandom"), file));
    if (fault == "fifo") QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    if (fault == "large") {
      QVERIFY(WriteBytes(file, "[Keyword]\nint\n"));
      QVERIFY(QFile::resize(file, (qint64{64} << 20) + 1));
    }
    run.dialog->SetSyntaxFolder(stx);

    run.ConvertDirectly(2, QStringLiteral("int x;"));

    const QList<ShownMessage>& shown = run.desktop.boxes.shown;
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[0].text, QStringLiteral("读取 ") + file + QStringLiteral(" 文件时出错！ (") +
                                reason + QStringLiteral(")"));
    QCOMPARE(shown[0].caption, kCaption);
    QCOMPARE(shown[0].icon, MessageIcon::Error);
    QCOMPARE(shown[1].text, QStringLiteral("转换成功！"));
    QCOMPARE(run.Box()->CodePageText(), std::string("int&nbsp;x;"));
  }
  // A syntax file whose rules cannot be read is named with its line, and the message says what
  // the dialog does next, as the command line says it: the text goes on as plain text.
  void BrokenSyntaxFileSaysTheTextConvertsAsPlainText_data() {
    QTest::addColumn<bool>("direct");
    QTest::newRow("file mode") << false;
    QTest::newRow("direct mode") << true;
  }

  void BrokenSyntaxFileSaysTheTextConvertsAsPlainText() {
    QFETCH(bool, direct);
    RunningDialog run;
    const QString stx = run.cwd.FilePath(QStringLiteral("stx"));
    QVERIFY(QDir().mkdir(stx));
    QVERIFY(WriteBytes(stx + QStringLiteral("/zeta.stx"),
                       "[Language]\nLabel=Zeta\nExtensions=zt\nColour=red\n[Keyword]\nsee\n"));
    run.dialog->SetSyntaxFolder(stx);
    if (direct) {
      run.ConvertDirectly(3, QStringLiteral("see x"));
    } else {
      run.Choose(run.Source(QStringLiteral("a.zt"), "see x"));
      run.Click(ControlId::Convert);
    }

    const QList<ShownMessage>& shown = run.desktop.boxes.shown;
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[0].text,
             stx + QStringLiteral("/zeta.stx:4: unknown key \"Colour\"，按纯文本转换"));
    QCOMPARE(shown[0].icon, MessageIcon::Error);
    QCOMPARE(run.Box()->CodePageText(), std::string("see&nbsp;x"));
  }
};

QTEST_MAIN(DialogFaultsTest)
#include "dialog_faults_test.moc"
