// The memory and time of a direct conversion of a big paste: paste_memory [MB], offscreen.
// The source is pasted with Ctrl+V as a user pastes it, then Convert is clicked once the paste
// is all in the box; the peak resident memory is counted from the click (the paste's own peak
// is set aside), until the markup is wholly in the box.
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/app/main_dialog_support.h"

namespace {

long StatusKb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(field) + ":";
  while (std::getline(status, line)) {
    if (line.rfind(prefix, 0) == 0) return std::atol(line.c_str() + prefix.size());
  }
  return -1;
}

// Linux starts counting the peak again from the present resident size.
void ResetPeak() {
  std::ofstream("/proc/self/clear_refs") << "5";
}

QString CSource(int megabytes) {
  const QString line = QStringLiteral("\tint count = 42; /* a comment */ x += \"text\"; // end\n");
  QString text;
  text.reserve(qsizetype{megabytes} << 20);
  while (text.size() < (qsizetype{megabytes} << 20)) text += line;
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int megabytes = argc > 1 ? std::atoi(argv[1]) : 50;
  tintra::testing::RunningDialog run;
  run.Click(tintra::main_dialog::ControlId::ModeDirect);
  run.Find<QComboBox>(tintra::main_dialog::ControlId::SourceType)->setCurrentIndex(2);
  {
    const QString source = CSource(megabytes);
    QApplication::clipboard()->setText(source);
  }
  QElapsedTimer paste_clock;
  paste_clock.start();
  QTest::keyClick(run.Box(), Qt::Key_V, Qt::ControlModifier);
  const qint64 paste_ms = paste_clock.elapsed();
  // A big paste comes in from the event loop; the user converts once it is all in.
  while (run.Box()->IsFilling()) QApplication::processEvents();
  const qint64 paste_whole_ms = paste_clock.elapsed();
  QApplication::clipboard()->clear();
  const long pasted_kb = StatusKb("VmRSS");

  ResetPeak();
  QElapsedTimer clock;
  clock.start();
  run.Click(tintra::main_dialog::ControlId::Convert);
  const qint64 convert_ms = clock.elapsed();
  const long convert_peak_kb = StatusKb("VmHWM");
  while (run.Box()->IsFilling()) QApplication::processEvents();
  const qint64 filled_ms = clock.elapsed();
  std::printf("paste_mb=%d rss_after_paste_mb=%ld convert_peak_mb=%ld whole_peak_mb=%ld "
              "paste_ms=%lld paste_whole_ms=%lld convert_ms=%lld filled_ms=%lld messages=%lld\n",
              megabytes, pasted_kb / 1024, convert_peak_kb / 1024, StatusKb("VmHWM") / 1024,
              static_cast<long long>(paste_ms), static_cast<long long>(paste_whole_ms),
              static_cast<long long>(convert_ms),
              static_cast<long long>(filled_ms),
              static_cast<long long>(run.desktop.boxes.shown.size()));
  return 0;
}
