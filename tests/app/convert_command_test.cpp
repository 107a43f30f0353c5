// The Convert button driven as a user drives it: file mode from a typed or chosen path to the
// written document and the edit box, direct mode for each type, every failure message with its
// icon, and the syntax files as the dialog reads them.
#include <QButtonGroup>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

#include "app/edit_box/direct_text_edit.h"
#include "app/main_dialog/colorizer_dialog.h"
#include "app/text_edge.h"
#include "controls/hover_button.h"
#include "engine/html_document.h"
#include "engine/messages.h"
#include "main_dialog_support.h"

using tintra::CColorizerDlg;
using tintra::CDirectTextEdit;
using tintra::main_dialog::ControlId;
using tintra::platform::MessageIcon;
using namespace tintra::testing;

Q_DECLARE_METATYPE(MessageIcon)

namespace {

const QString kCaption = QStringLiteral("Tintra代码着色器 by Orvel");
const QString kSucceeded = QStringLiteral("转换成功！");

// GB2312 source: "return NULL; // 中文" CR LF "char c;".
const QByteArray kCppSource = "return NULL; // \xD6\xD0\xCE\xC4\r\nchar c;";
// Its markup with the fixture's cpp.stx (return keyword, NULL macro), the default settings.
const QByteArray kCppMarkup =
    "<font color=#0000FF>return</font>&nbsp;<font color=#FF0000>NULL</font>;&nbsp;"
    "<font color=#008000>//&nbsp;\xD6\xD0\xCE\xC4</font><br>\nchar&nbsp;c;";

std::string Bytes(const QByteArray& bytes) {
  return bytes.toStdString();
}

}  // namespace

class ConvertCommandTest : public QObject {
  Q_OBJECT

 private slots:
  void ChosenFileIsWrittenAsDocumentAndShownInTheBox() {
    RunningDialog run;
    const QString source = run.Source(QStringLiteral("a.cpp"), kCppSource);
    run.desktop.files.answer = source;
    run.Click(ControlId::Browse);
    QCOMPARE(run.Find<QLineEdit>(ControlId::OutputPath)->text(), source + ".htm");

    run.Click(ControlId::Convert);

    const QString output = source + ".htm";
    run.ExpectOneMessage(QStringLiteral("输出文件 ") + output + QStringLiteral(" 成功！"),
                         MessageIcon::Information);
    const QByteArray document = ReadBytes(output);
    const QByteArray head = "<html>\r\n<title>Tintra\xB4\xFA\xC2\xEB\xD7\xC5\xC9\xAB\xC6\xF7 " +
                            QByteArray("www.orvel.net - [") + output.toUtf8() + "]</title>\r\n";
    QVERIFY2(document.startsWith(head), document.left(120).constData());
    QCOMPARE(Bytes(document), tintra::BuildHtmlDocument(Bytes(output.toUtf8()), Bytes(kCppMarkup)));
    run.ExpectBoxShows(kCppMarkup);
    QCOMPARE(run.dialog->TypeString(), QStringLiteral("cpp"));
    QCOMPARE(run.dialog->OutputPath(), output);
  }

  // Files here end lines with LF and are often UTF-8: the page is the one the command line
  // writes for them, and the box shows the Chinese text, not its bytes read as GB18030.
  void LfUtf8SourceGivesAUtf8PageAndBox() {
    RunningDialog run;
    const QString source =
        run.Source(QStringLiteral("u.cpp"), "return NULL; // \xE4\xB8\xAD\nchar c;");
    run.desktop.files.answer = source;
    run.Click(ControlId::Browse);
    run.Click(ControlId::Convert);
    const QByteArray markup =
        "<font color=#0000FF>return</font>&nbsp;<font color=#FF0000>NULL</font>;&nbsp;"
        "<font color=#008000>//&nbsp;\xE4\xB8\xAD</font><br>\nchar&nbsp;c;";
    const QString output = source + ".htm";
    QCOMPARE(Bytes(ReadBytes(output)),
             tintra::BuildHtmlDocument(Bytes(output.toUtf8()), Bytes(markup),
                                       tintra::TextEncoding::Utf8));
    QVERIFY(run.Box()->toPlainText().contains(QStringLiteral("//&nbsp;中</font><br>")));
  }

  // GB2312 whose only Chinese (学习) is valid UTF-8 as well: judged GB2312, read as UTF-8 when
  // Tintra.ini says so; a choice made in the dialog is kept at exit, an untouched one adds no key.
  void SourceEncodingIsJudgedOrAsTheSettingsSay() {
    RunningDialog run;
    const QString source = run.Source(QStringLiteral("a.c"), "// \xD1\xA7\xCF\xB0\n");
    const auto charset_of_page = [&] {
      run.Choose(source);
      run.Click(ControlId::Convert);
      const QByteArray page = ReadBytes(source + ".htm");
      return page.contains("charset=utf-8")    ? "utf-8"
             : page.contains("charset=gb2312") ? "gb2312"
                                               : "?";
    };
    QCOMPARE(charset_of_page(), "gb2312");
    run.End();
    QVERIFY(!ReadBytes(run.cwd.FilePath(QStringLiteral("Tintra.ini"))).contains("Source_Encoding"));

    QVERIFY(WriteBytes(run.cwd.FilePath(QStringLiteral("Tintra.ini")),
                       "[MISC]\r\nSource_Encoding=utf-8\r\n"));
    run.Start();
    QCOMPARE(run.dialog->SourceEncoding(), tintra::platform::EncodingChoice::Utf8);
    QCOMPARE(charset_of_page(), "utf-8");
    run.dialog->SetSourceEncoding(tintra::platform::EncodingChoice::Gbk);
    QCOMPARE(charset_of_page(), "gb2312");
    run.End();
    QVERIFY(
        ReadBytes(run.cwd.FilePath(QStringLiteral("Tintra.ini"))).contains("Source_Encoding=gbk"));
  }

  void OutputPathWithChineseIsTitledInTheCodePage() {
    RunningDialog run;
    const QString source = run.Source(QStringLiteral("a.c"), "char c;");
    run.Type(ControlId::SourcePath, source);
    const QString output = run.cwd.FilePath(QStringLiteral("输出.htm"));
    run.Type(ControlId::OutputPath, output);
    run.Click(ControlId::Convert);
    const QByteArray document = ReadBytes(output);
    QVERIFY(document.contains("- [" + QByteArray(tintra::ToCodePage(output).c_str()) + "]"));
    QVERIFY(document.contains("<font color=#0000FF>char</font>"));
  }

  void DirectModeColoursEachType_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QByteArray>("markup");
    QTest::newRow("ASM") << 0 << QStringLiteral("mov eax, 1 ; done\nint") << "asm"
                         << QByteArray(
                                "<font color=#0000FF>mov</font>&nbsp;<font "
                                "color=#808000>eax</font>,&nbsp;1&nbsp;<font "
                                "color=#008000>;&nbsp;done</font><br>\nint");
    QTest::newRow("C++") << 1 << QStringLiteral("return NULL; // 中文\nchar c;") << "cpp"
                         << kCppMarkup;
    QTest::newRow("C") << 2 << QStringLiteral("return NULL;\nchar c;") << "c"
                       << QByteArray(
                              "return&nbsp;NULL;<br>\n<font color=#0000FF>char</font>"
                              "&nbsp;c;");
  }

  void DirectModeColoursEachType() {
    QFETCH(int, index);
    QFETCH(QString, typed);
    QFETCH(QString, type);
    QFETCH(QByteArray, markup);
    RunningDialog run;
    run.Click(ControlId::ModeDirect);
    run.Find<QComboBox>(ControlId::SourceType)->setCurrentIndex(index);
    RunningDialog::Enter(run.Box(), typed);

    run.Click(ControlId::Convert);

    run.ExpectOneMessage(kSucceeded, MessageIcon::Information);
    run.ExpectBoxShows(markup);
    QCOMPARE(run.dialog->TypeString(), type);
  }

  // The markup of a big source comes into the box in pieces after Convert has returned; a
  // second Convert meanwhile colours the whole markup, as it does once the box is full.
  void ConvertDuringTheBoxFillReadsTheWholeMarkup() {
    QByteArray source;
    for (int line = 0; source.size() < 1024 * 1024; ++line)
      source += "return NULL; // " + QByteArray::number(line) + "\r\n";
    QString twice_converted[2];
    for (const bool wait_for_fill : {true, false}) {
      RunningDialog run;
      run.Click(ControlId::ModeDirect);
      run.Find<QComboBox>(ControlId::SourceType)->setCurrentIndex(1);
      run.Box()->setPlainText(QString::fromLatin1(source));
      run.Click(ControlId::Convert);
      QVERIFY(run.Box()->IsFilling());
      if (wait_for_fill) {
        while (run.Box()->IsFilling()) QCoreApplication::processEvents();
      }
      run.Click(ControlId::Convert);
      while (run.Box()->IsFilling()) QCoreApplication::processEvents();
      QCOMPARE(run.Texts(), QStringList({kSucceeded, kSucceeded}));
      twice_converted[wait_for_fill] = run.Box()->OriginalText();
      QCOMPARE(run.Box()->CodePageText(),
               tintra::ToCodePage(QString(twice_converted[wait_for_fill]).replace(u'\n', "\r\n")));
    }
    QVERIFY(twice_converted[1].size() > 2 * source.size());
    QCOMPARE(twice_converted[0], twice_converted[1]);
  }

  void DirectModeConvertsThePlaceholderAndEmptyText() {
    RunningDialog run;
    run.Click(ControlId::ModeDirect);
    run.Find<QComboBox>(ControlId::SourceType)->setCurrentIndex(2);
    run.Click(ControlId::Convert);
    QCOMPARE(run.Box()->blockCount(), 3);
    QVERIFY(run.Box()->toPlainText().contains(QStringLiteral("“类型”")));
    QVERIFY(run.Box()->toPlainText().contains(QStringLiteral("<br>")));

    run.Box()->clear();
    run.Click(ControlId::Convert);
    QCOMPARE(run.Texts(), QStringList({kSucceeded, kSucceeded}));
    QCOMPARE(run.Box()->CodePageText(), std::string());
  }

  void DirectModeWithoutSelectionDoesNothing() {
    RunningDialog run;
    run.Click(ControlId::ModeDirect);
    run.Find<QComboBox>(ControlId::SourceType)->setCurrentIndex(-1);
    run.Click(ControlId::Convert);
    QVERIFY(run.desktop.boxes.shown.isEmpty());
    QVERIFY(run.Box()->toPlainText().startsWith(QStringLiteral("请在这里粘贴入要转换的内容。")));
    QCOMPARE(run.dialog->TypeString(), QString());
  }

  // Typed path (in the temporary folder unless it is blank), the file made for it, and what
  // the user is told.
  void FileModeFailures_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("existing");  // file to make; "dir:" + name makes a folder
    QTest::addColumn<QString>("text");
    QTest::addColumn<MessageIcon>("icon");
    QTest::addColumn<QString>("type");  // the type string afterwards
    const QString read_error = QStringLiteral("读取 %1 文件时出错！ (%2)");
    const QString missing = QStringLiteral("没有那个文件或目录");
    const QString unsupported = QStringLiteral("很抱歉！本软件的目前版本不支持 *.%1 的文件！");
    QTest::newRow("empty") << ""
                           << "" << QStringLiteral("您忘啦？请先选择源文件！")
                           << MessageIcon::Information << "";
    QTest::newRow("blanks") << "   "
                            << "" << QStringLiteral("您忘啦？请先选择源文件！")
                            << MessageIcon::Information << "";
    QTest::newRow("missing unsupported")
        << "x.txt"
        << "" << read_error.arg("@/x.txt", missing) << MessageIcon::Error << "txt";
    QTest::newRow("missing cpp") << "gone.cpp"
                                 << "" << read_error.arg("@/gone.cpp", missing)
                                 << MessageIcon::Error << "cpp";
    QTest::newRow("folder") << "d.asm"
                            << "dir:d.asm"
                            << read_error.arg("@/d.asm", QStringLiteral("是一个目录"))
                            << MessageIcon::Error << "asm";
    QTest::newRow("no language") << "x.txt"
                                 << "x.txt" << unsupported.arg("txt") << MessageIcon::Information
                                 << "txt";
    QTest::newRow("dot in folder only")
        << "my.dir/file"
        << "my.dir/file" << unsupported.arg("dir/file") << MessageIcon::Information << "dir/file";
    QTest::newRow("trailing dot") << "x."
                                  << "x." << unsupported.arg("") << MessageIcon::Information << "";
  }

  void FileModeFailures() {
    QFETCH(QString, typed);
    QFETCH(QString, existing);
    QFETCH(QString, text);
    QFETCH(MessageIcon, icon);
    QFETCH(QString, type);
    RunningDialog run;
    if (existing.startsWith("dir:")) {
      QVERIFY(QDir(run.cwd.Path()).mkpath(existing.mid(4)));
    } else if (!existing.isEmpty()) {
      QDir(run.cwd.Path()).mkpath(QFileInfo(existing).path());
      run.Source(existing, "int x;");
    }
    const QString path = typed.trimmed().isEmpty() ? typed : run.cwd.FilePath(typed);
    run.Type(ControlId::SourcePath, path);
    run.Box()->setPlainText(QStringLiteral("kept"));

    run.Click(ControlId::Convert);

    run.ExpectOneMessage(QString(text).replace("@", run.cwd.Path()), icon);
    QCOMPARE(run.dialog->TypeString(), type);
    QCOMPARE(run.Box()->toPlainText(), QStringLiteral("kept"));
    QCOMPARE(QDir(run.cwd.Path()).entryList(QStringList{"*.htm"}, QDir::Files), QStringList());
  }

  void PathWithoutDotIsItsOwnExtension() {
    RunningDialog run;
    // A relative path: the whole of it is the extension.
    run.Source(QStringLiteral("readme"), "text");
    run.Type(ControlId::SourcePath, QStringLiteral("readme"));
    run.Click(ControlId::Convert);
    run.ExpectOneMessage(QStringLiteral("很抱歉！本软件的目前版本不支持 *.readme 的文件！"),
                         MessageIcon::Information);
  }

  void TypeStringKeepsTheCaseTypedAndFindsTheSyntaxFile_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("coloured");
    QTest::newRow("X.CPP") << "X.CPP" << QByteArray("int") << QByteArray("#0000FF>int<");
    QTest::newRow("x.Asm") << "x.Asm" << QByteArray("eax") << QByteArray("#808000>eax<");
    QTest::newRow("y.C") << "y.C" << QByteArray("char") << QByteArray("#0000FF>char<");
    // The C family's other names take the C++ or the assembly rules and word lists.
    QTest::newRow("a.hpp") << "a.hpp" << QByteArray("int") << QByteArray("#0000FF>int<");
    QTest::newRow("a.H") << "a.H" << QByteArray("int") << QByteArray("#0000FF>int<");
    QTest::newRow("a.cc") << "a.cc" << QByteArray("int") << QByteArray("#0000FF>int<");
    QTest::newRow("a.S") << "a.S" << QByteArray("eax") << QByteArray("#808000>eax<");
    QTest::newRow("a.inc") << "a.inc" << QByteArray("eax") << QByteArray("#808000>eax<");
  }

  // A language of its syntax file: listed after the built-in ones by label, picked by its file
  // name or its script's first line in file mode and by its entry in direct mode; a broken section
  // is reported by line.
  void LanguagesOfSyntaxFiles() {
    RunningDialog run;
    const QString folder = run.cwd.FilePath(QStringLiteral("stx"));
    QDir().mkpath(folder);
    WriteBytes(folder + QStringLiteral("/zeta.stx"),
               "[Language]\nLabel=Alpha\nExtensions=zt\nFileNames=Zfile\nLineComment=%\n"
               "[Keyword]\nsee\n");
    WriteBytes(folder + QStringLiteral("/beta.stx"),
               "[Language]\nLabel=Beta\nExtensions=bt\nColour=red\n[Keyword]\nsee\n");
    run.dialog->SetSyntaxFolder(folder);
    auto* types = run.Find<QComboBox>(ControlId::SourceType);
    QStringList labels;
    for (int i = 0; i < types->count(); ++i) labels.append(types->itemText(i));
    QCOMPARE(labels, QStringList({"ASM", "C++", "C", "Alpha", "Beta"}));

    run.Type(ControlId::SourcePath, run.Source(QStringLiteral("Zfile"), "see % x"));
    run.Type(ControlId::OutputPath, run.cwd.FilePath("out.htm"));
    run.Click(ControlId::Convert);
    QCOMPARE(run.desktop.boxes.shown.size(), 1);
    QVERIFY(ReadBytes(run.cwd.FilePath("out.htm")).contains("#0000FF>see<"));
    QVERIFY(ReadBytes(run.cwd.FilePath("out.htm")).contains("#008000>%&nbsp;x<"));
    // A file without a telling name is known by the interpreter its first line names.
    run.Type(ControlId::SourcePath, run.Source(QStringLiteral("tidy"), "#!/usr/bin/env zeta\nsee"));
    run.Click(ControlId::Convert);
    QCOMPARE(run.desktop.boxes.shown.size(), 2);
    QVERIFY(ReadBytes(run.cwd.FilePath("out.htm")).contains("#0000FF>see<"));

    run.desktop.boxes.shown.clear();
    run.Click(ControlId::ModeDirect);
    types->setCurrentIndex(4);
    RunningDialog::Enter(run.Box(), QStringLiteral("see % x"));
    run.Click(ControlId::Convert);
    QCOMPARE(run.dialog->TypeString(), QStringLiteral("beta"));
    QVERIFY(!run.desktop.boxes.shown.isEmpty());
    QCOMPARE(run.desktop.boxes.shown.first().text,
             folder + QStringLiteral("/beta.stx:4: unknown key \"Colour\"，按纯文本转换"));
  }

  // A language's syntax file is the file its entry was read from, whatever the case of its name.
  void AMixedCaseSyntaxFileIsTheOneConverted() {
    RunningDialog run;
    const QString folder = run.cwd.FilePath(QStringLiteral("stx"));
    QDir().mkpath(folder);
    WriteBytes(folder + QStringLiteral("/MyLang.stx"),
               "[Language]\nLabel=Mine\nExtensions=mine\nLineComment=%\n[Keyword]\nsee\n");
    run.dialog->SetSyntaxFolder(folder);
    run.Type(ControlId::SourcePath, run.Source(QStringLiteral("a.mine"), "see % x"));
    run.Type(ControlId::OutputPath, run.cwd.FilePath("out.htm"));
    run.Click(ControlId::Convert);
    QCOMPARE(run.desktop.boxes.shown.size(), 1);
    QVERIFY(ReadBytes(run.cwd.FilePath("out.htm")).contains("#0000FF>see<"));
    QVERIFY(ReadBytes(run.cwd.FilePath("out.htm")).contains("#008000>%&nbsp;x<"));
  }

  // The closed list is narrow: a label it cuts is shown whole in its tooltip.
  void ACutLabelIsShownWholeInTheTooltip() {
    RunningDialog run;
    const QString folder = run.cwd.FilePath(QStringLiteral("stx"));
    QDir().mkpath(folder);
    WriteBytes(folder + QStringLiteral("/long.stx"),
               "[Language]\nLabel=A Language Of Many Words\nExtensions=lg\n");
    run.dialog->SetSyntaxFolder(folder);
    auto* types = run.Find<QComboBox>(ControlId::SourceType);
    QCOMPARE(types->currentText(), QStringLiteral("ASM"));
    QVERIFY(types->toolTip().isEmpty());
    types->setCurrentIndex(types->findText(QStringLiteral("A Language Of Many Words")));
    QCOMPARE(types->toolTip(), QStringLiteral("A Language Of Many Words"));
    types->setCurrentIndex(2);
    QVERIFY(types->toolTip().isEmpty());
  }

  void TypeStringKeepsTheCaseTypedAndFindsTheSyntaxFile() {
    QFETCH(QString, name);
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, coloured);
    RunningDialog run;
    run.Type(ControlId::SourcePath, run.Source(name, source));
    run.Type(ControlId::OutputPath, run.cwd.FilePath("out.htm"));
    run.Click(ControlId::Convert);
    QCOMPARE(run.dialog->TypeString(), QFileInfo(name).suffix());
    QCOMPARE(run.desktop.boxes.shown.size(), 1);  // the success, no syntax-file messages
    QVERIFY(ReadBytes(run.cwd.FilePath("out.htm")).contains(coloured));
  }

  void SourcePathIsTrimmedButTheEditKeepsItsBlanks() {
    RunningDialog run;
    const QString source = run.Source(QStringLiteral("a.cpp"), kCppSource);
    const QString typed = QStringLiteral("  ") + source + QStringLiteral(" \t");
    run.Type(ControlId::SourcePath, typed);
    run.Type(ControlId::OutputPath, source + ".htm");
    run.Click(ControlId::Convert);
    QCOMPARE(run.dialog->SourcePath(), source);
    QCOMPARE(run.Find<QLineEdit>(ControlId::SourcePath)->text(), typed);
    run.ExpectBoxShows(kCppMarkup);
  }

  void TextEndsAtTheFirstNulAndAnEmptyFileStillConverts_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("markup");
    QTest::newRow("nul") << QByteArray("int a;\0int b;", 13)
                         << QByteArray("<font color=#0000FF>int</font>&nbsp;a;");
    QTest::newRow("empty") << QByteArray() << QByteArray();
  }

  void TextEndsAtTheFirstNulAndAnEmptyFileStillConverts() {
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, markup);
    RunningDialog run;
    const QString source = run.Source(QStringLiteral("n.cpp"), bytes);
    run.Type(ControlId::SourcePath, source);
    run.Type(ControlId::OutputPath, source + ".htm");
    run.Box()->setPlainText(QStringLiteral("old"));
    run.Click(ControlId::Convert);
    QCOMPARE(Bytes(ReadBytes(source + ".htm")),
             tintra::BuildHtmlDocument(Bytes((source + ".htm").toUtf8()), Bytes(markup)));
    run.ExpectBoxShows(markup);
  }

  void UbbInFileModeLeavesAnExistingOutputAlone() {
    RunningDialog run;
    const QString source = run.Source(QStringLiteral("a.cpp"), kCppSource);
    const QString output = run.cwd.FilePath(QStringLiteral("a.htm"));
    WriteBytes(output, "old content");
    run.Type(ControlId::SourcePath, source);
    run.Type(ControlId::OutputPath, output);
    run.Click(ControlId::DialectUbb);
    run.Click(ControlId::Convert);
    run.ExpectOneMessage(kSucceeded, MessageIcon::Information);
    QCOMPARE(ReadBytes(output), QByteArray("old content"));
    QVERIFY(run.Box()->toPlainText().startsWith(QStringLiteral("[color=#0000FF]return[/color]")));
    QCOMPARE(run.Box()->blockCount(), 2);  // the UBB break is a lone CR
  }

  // A source path typed by hand leaves the output empty; Convert names it as choosing the file
  // would have, and writes it.
  void EmptyOutputIsNamedAfterTheSource_data() {
    QTest::addColumn<QString>("typed_source");  // "@" is the source's path
    QTest::addColumn<QString>("typed_output");
    QTest::newRow("empty") << "@"
                           << "";
    QTest::newRow("blanks") << "@"
                            << "   ";
    QTest::newRow("source with blanks around") << "  @ "
                                               << "";
  }

  void EmptyOutputIsNamedAfterTheSource() {
    QFETCH(QString, typed_source);
    QFETCH(QString, typed_output);
    RunningDialog run;
    const QString source = run.Source(QStringLiteral("a.cpp"), kCppSource);
    run.Type(ControlId::SourcePath, typed_source.replace("@", source));
    run.Type(ControlId::OutputPath, typed_output);

    run.Click(ControlId::Convert);

    const QString output = source + ".htm";
    QCOMPARE(run.Find<QLineEdit>(ControlId::OutputPath)->text(), output);
    run.ExpectOneMessage(QStringLiteral("输出文件 ") + output + QStringLiteral(" 成功！"),
                         MessageIcon::Information);
    QCOMPARE(Bytes(ReadBytes(output)),
             tintra::BuildHtmlDocument(Bytes(output.toUtf8()), Bytes(kCppMarkup)));
    run.ExpectBoxShows(kCppMarkup);
  }

  // A path the user typed is kept: only an empty one is named.
  void TypedOutputIsKept() {
    RunningDialog run;
    run.Type(ControlId::SourcePath, run.Source(QStringLiteral("a.cpp"), kCppSource));
    const QString output = run.cwd.FilePath(QStringLiteral("mine.htm"));
    run.Type(ControlId::OutputPath, output);
    run.Click(ControlId::Convert);
    QCOMPARE(run.Find<QLineEdit>(ControlId::OutputPath)->text(), output);
    QVERIFY(QFileInfo::exists(output));
    QVERIFY(!QFileInfo::exists(run.cwd.FilePath(QStringLiteral("a.cpp.htm"))));
  }

  void MissingSyntaxFolderShowsBothMessagesAndStillColoursComments() {
    RunningDialog run;
    run.dialog->SetSyntaxFolder(run.cwd.FilePath(QStringLiteral("no-stx")));
    run.Click(ControlId::ModeDirect);
    run.Find<QComboBox>(ControlId::SourceType)->setCurrentIndex(0);
    run.Box()->setPlainText(QStringLiteral("mov eax, 1 ; done"));
    run.Click(ControlId::Convert);

    const QList<ShownMessage>& shown = run.desktop.boxes.shown;
    QCOMPARE(shown.size(), 3);
    QCOMPARE(shown[0].text, QStringLiteral("asm"));
    QCOMPARE(shown[0].caption, QCoreApplication::applicationName());
    QCOMPARE(shown[0].icon, MessageIcon::None);
    QCOMPARE(shown[1].text, QStringLiteral("打开stx文件出错！"));
    QCOMPARE(shown[1].caption, kCaption);
    QCOMPARE(shown[1].icon, MessageIcon::Error);
    QCOMPARE(shown[2].text, kSucceeded);
    run.ExpectBoxShows("mov&nbsp;eax,&nbsp;1&nbsp;<font color=#008000>;&nbsp;done</font>");
    QVERIFY(run.dialog->Tables().Empty());
  }

  void WordListsAreReadAfreshForEveryConversion() {
    RunningDialog run;
    run.Click(ControlId::ModeDirect);
    auto* types = run.Find<QComboBox>(ControlId::SourceType);
    types->setCurrentIndex(1);
    run.Click(ControlId::Convert);
    QCOMPARE(run.dialog->Tables().Keywords(), (std::vector<std::string>{"int", "return"}));
    run.Click(ControlId::Convert);
    QCOMPARE(run.dialog->Tables().Keywords().size(), std::size_t{2});
    types->setCurrentIndex(0);
    run.Click(ControlId::Convert);
    QCOMPARE(run.dialog->Tables().Keywords(), std::vector<std::string>{"mov"});
    QVERIFY(run.dialog->Tables().Macros().empty());
  }

  void NeitherDialectGivesEmptyMarkupThatIsStillDelivered() {
    RunningDialog run;
    auto* html = run.Find<QRadioButton>(ControlId::DialectHtml);
    html->group()->setExclusive(false);
    html->setChecked(false);
    run.Click(ControlId::ModeDirect);
    run.Find<QComboBox>(ControlId::SourceType)->setCurrentIndex(1);
    run.Click(ControlId::Convert);
    run.ExpectOneMessage(kSucceeded, MessageIcon::Information);
    QCOMPARE(run.Box()->CodePageText(), std::string());
  }

  void LineNumbersFollowTheCheckBoxAtConversionTime() {
    RunningDialog run;
    run.Click(ControlId::ModeDirect);
    run.Find<QComboBox>(ControlId::SourceType)->setCurrentIndex(2);
    run.Box()->setPlainText(QStringLiteral("char"));
    run.Click(ControlId::LineNumbers);
    QCOMPARE(run.Find<tintra::CHoverButton>(ControlId::LineNumbers)->GetCheck(), 1);
    run.Click(ControlId::Convert);
    QCOMPARE(run.Box()->toPlainText(),
             QStringLiteral("<font color=#808080>1</font>&nbsp;&nbsp;<font "
                            "color=#0000FF>char</font>"));
  }
};

QTEST_MAIN(ConvertCommandTest)
#include "convert_command_test.moc"
