// The dialog's start: its command line, the file handed over by the desktop, and where the
// settings live when the desktop entry starts it.
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

#include "app/main_dialog/colorizer_dialog.h"
#include "app/startup/colorizer_app.h"
#include "app/startup/settings_folder.h"
#include "app/startup/start_options.h"
#include "tests/app/main_dialog_support.h"

using tintra::CColorizerDlg;
using tintra::StartOptions;
using tintra::main_dialog::ControlId;
using tintra::testing::ClickControl;
using tintra::testing::Desktop;
using tintra::testing::FindControl;
using tintra::testing::TemporaryCurrentDir;
using Action = StartOptions::Action;

Q_DECLARE_METATYPE(StartOptions::Action)

namespace {

// Sets a variable for a scope and puts back what was there.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const QByteArray& value)
      : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
    qputenv(name, value);
  }
  ~ScopedVariable() { had_ ? qputenv(name_, old_) : qunsetenv(name_); }

 private:
  const char* name_;
  bool had_;
  QByteArray old_;
};

void EndDialog(CColorizerDlg& dialog) {
  dialog.show();
  QTest::keyClick(&dialog, Qt::Key_Escape);
}

}  // namespace

class StartupTest : public QObject {
  Q_OBJECT

 private slots:
  void ReadsTheCommandLine_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Action>("action");
    QTest::addColumn<bool>("desktop");
    QTest::addColumn<QString>("file");
    QTest::newRow("nothing") << QStringList{} << Action::kRun << false << "";
    QTest::newRow("a file") << QStringList{"a.cpp"} << Action::kRun << false << "a.cpp";
    QTest::newRow("desktop start")
        << QStringList{"--desktop", "/s/a b.asm"} << Action::kRun << true << "/s/a b.asm";
    QTest::newRow("option after the file")
        << QStringList{"a.c", "--desktop"} << Action::kRun << true << "a.c";
    QTest::newRow("a file named like an option")
        << QStringList{"--", "--desktop"} << Action::kRun << false << "--desktop";
    QTest::newRow("standard input is just a name")
        << QStringList{"-"} << Action::kRun << false << "-";
    QTest::newRow("help") << QStringList{"-h"} << Action::kHelp << false << "";
    QTest::newRow("help beside other words")
        << QStringList{"-platform", "xcb", "a.c", "--help"} << Action::kHelp << false << "";
    QTest::newRow("version") << QStringList{"--desktop", "--version"} << Action::kVersion << false
                             << "";
    QTest::newRow("help after -- is a file")
        << QStringList{"--", "--help"} << Action::kRun << false << "--help";
    QTest::newRow("unknown option")
        << QStringList{"--settings", "x"} << Action::kWrongUsage << false << "";
    QTest::newRow("two files") << QStringList{"a.c", "b.c"} << Action::kWrongUsage << false << "";
  }
  void ReadsTheCommandLine() {
    QFETCH(QStringList, arguments);
    QFETCH(Action, action);
    QFETCH(bool, desktop);
    QFETCH(QString, file);
    const StartOptions options = tintra::ParseStartOptions(arguments);
    QCOMPARE(options.action, action);
    QCOMPARE(options.desktop, desktop);
    QCOMPARE(options.file, file);
    QCOMPARE(options.problem.isEmpty(), action != Action::kWrongUsage);
  }

  // As a file dropped on the dialog: file mode, the source and its page named; also when the
  // dialog was in direct mode before.
  void AFileToStartWithFillsThePathsInFileMode_data() {
    QTest::addColumn<bool>("direct_before");
    QTest::newRow("file mode") << false;
    QTest::newRow("direct mode") << true;
  }
  void AFileToStartWithFillsThePathsInFileMode() {
    QFETCH(bool, direct_before);
    TemporaryCurrentDir cwd;
    Desktop desktop;
    CColorizerDlg dialog;
    dialog.show();
    if (direct_before) ClickControl(FindControl<QRadioButton>(&dialog, ControlId::ModeDirect));
    StartOptions options;
    options.file = QStringLiteral("src/主程序 1.cpp");
    tintra::ApplyStartOptions(dialog, options);
    auto* source = FindControl<QLineEdit>(&dialog, ControlId::SourcePath);
    auto* output = FindControl<QLineEdit>(&dialog, ControlId::OutputPath);
    QCOMPARE(source->text(), QStringLiteral("src/主程序 1.cpp"));
    QCOMPARE(output->text(), QStringLiteral("src/主程序 1.cpp.htm"));
    QVERIFY(FindControl<QRadioButton>(&dialog, ControlId::ModeFile)->isChecked());
    QVERIFY(source->isEnabled());
    QVERIFY(output->isEnabled());
    QVERIFY(!FindControl<QComboBox>(&dialog, ControlId::SourceType)->isEnabled());
  }

  void TheDesktopFolderFollowsTheBaseDirectoryRules_data() {
    QTest::addColumn<QString>("xdg_config_home");
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("folder");
    QTest::newRow("set") << "/x/conf"
                         << "/home/u"
                         << "/x/conf/tintra";
    QTest::newRow("trailing slash") << "/x/conf/"
                                    << "/home/u"
                                    << "/x/conf/tintra";
    QTest::newRow("unset") << ""
                           << "/home/u"
                           << "/home/u/.config/tintra";
    QTest::newRow("relative is ignored") << "conf"
                                         << "/home/u"
                                         << "/home/u/.config/tintra";
    // A home that is no absolute path is no home: the folder is unknown, never one under the
    // current folder or the root.
    QTest::newRow("relative home") << ""
                                   << "home/u"
                                   << "";
    QTest::newRow("empty home") << ""
                                << ""
                                << "";
    QTest::newRow("both relative") << "conf"
                                   << "."
                                   << "";
    QTest::newRow("absolute config, relative home") << "/x/conf"
                                                    << "home/u"
                                                    << "/x/conf/tintra";
    // Names Qt reads as its own resources are no folder on the disk.
    QTest::newRow("resource-like config") << ":/conf"
                                          << "/home/u"
                                          << "/home/u/.config/tintra";
    QTest::newRow("resource-like home") << ""
                                        << ":/home/u"
                                        << "";
  }
  void TheDesktopFolderFollowsTheBaseDirectoryRules() {
    QFETCH(QString, xdg_config_home);
    QFETCH(QString, home);
    QFETCH(QString, folder);
    QCOMPARE(tintra::DesktopSettingsFolder(xdg_config_home, home), folder);
  }

  // Started from the menu in a folder it may not write (the home folder of a kiosk, or /), the
  // dialog keeps its settings in the desktop's folder, made for it, and ends without a word.
  void ADesktopStartKeepsTheSettingsInTheConfigurationFolder() {
    TemporaryCurrentDir cwd;
    QTemporaryDir config;
    const QString home = config.filePath("new/config");
    ScopedVariable xdg("XDG_CONFIG_HOME", home.toUtf8());
    QVERIFY(QFile::setPermissions(cwd.Path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    Desktop desktop;
    StartOptions options;
    options.desktop = true;
    {
      CColorizerDlg dialog(tintra::SettingsFolderFor(options));
      QCOMPARE(QString::fromStdString(dialog.IniPath()), home + "/tintra/Tintra.ini");
      EndDialog(dialog);
    }
    QFile::setPermissions(cwd.Path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QVERIFY(QFileInfo(home + "/tintra/Tintra.ini").size() > 0);
    QVERIFY(!QFile::exists(cwd.FilePath("Tintra.ini")));
    QCOMPARE(desktop.boxes.shown.size(), 0);

    // The next desktop start reads what the last one wrote.
    QFile ini(home + "/tintra/Tintra.ini");
    QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write("[MISC]\nTAB_SPACE=7\n");
    ini.close();
    CColorizerDlg again(tintra::SettingsFolderFor(options));
    QCOMPARE(again.Settings().m_nTabSpace, 7);
  }

  // With no known home and no configuration folder, a desktop start keeps the defaults and
  // writes no settings file: not in the current folder, nor under a relative home in it.
  void ADesktopStartWithoutAHomeKeepsNoSettingsFile_data() {
    QTest::addColumn<QByteArray>("home");
    QTest::newRow("relative") << QByteArray("home");
    QTest::newRow("empty") << QByteArray("");
  }
  void ADesktopStartWithoutAHomeKeepsNoSettingsFile() {
    QFETCH(QByteArray, home);
    TemporaryCurrentDir cwd;
    // What a desktop start with the relative home would otherwise read.
    QVERIFY(QDir().mkpath(cwd.FilePath("home/.config/tintra")));
    QFile planted(cwd.FilePath("home/.config/tintra/Tintra.ini"));
    QVERIFY(planted.open(QIODevice::WriteOnly));
    planted.write("[MISC]\nTAB_SPACE=7\n");
    planted.close();
    ScopedVariable xdg("XDG_CONFIG_HOME", "");
    ScopedVariable home_variable("HOME", home);
    // An empty home taken as a path would put the file at the root's .config.
    const QString at_root = QStringLiteral("/.config/tintra");
    const bool at_root_before = QFileInfo::exists(at_root);
    Desktop desktop;
    StartOptions options;
    options.desktop = true;
    {
      CColorizerDlg dialog(tintra::SettingsFolderFor(options));
      QCOMPARE(dialog.IniPath(), std::string());
      QCOMPARE(dialog.Settings(), tintra::ConversionSettings{});
      EndDialog(dialog);
    }
    QCOMPARE(QDir(cwd.Path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{"home"});
    QCOMPARE(QDir(cwd.FilePath("home/.config/tintra")).entryList(QDir::Files),
             QStringList{"Tintra.ini"});
    QCOMPARE(QFileInfo::exists(at_root), at_root_before);
    QCOMPARE(desktop.boxes.shown.size(), 0);
  }

  // Started from a terminal, the current folder keeps the settings as it always did.
  void ATerminalStartKeepsTheSettingsInTheCurrentFolder() {
    TemporaryCurrentDir cwd;
    QTemporaryDir config;
    ScopedVariable xdg("XDG_CONFIG_HOME", config.path().toUtf8());
    Desktop desktop;
    {
      CColorizerDlg dialog(tintra::SettingsFolderFor(StartOptions{}));
      EndDialog(dialog);
    }
    QVERIFY(QFile::exists(cwd.FilePath("Tintra.ini")));
    QVERIFY(!QFile::exists(config.filePath("tintra")));
  }
};

QTEST_MAIN(StartupTest)
#include "startup_test.moc"
