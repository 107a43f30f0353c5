// The main dialog on a big source, driven offscreen as a user drives it.
//
//   dialog_bench [--runs N] [--variant HTML|HTML+lines|UBB] [source.c]
//
// For HTML without and with line numbers and for UBB it times, from the click on Convert until
// the markup is painted in the large box, and until all of it is in the box (the rest comes in
// from the event loop): file mode, and direct mode (pasting the source, then Convert). Beside each
// whole it times the steps one by one, the way the dialog takes them, so the table shows where the
// time goes. Each figure is the median of N runs (5 unless told).
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/edit_box/direct_text_edit.h"
#include "app/main_dialog/colorizer_dialog.h"
#include "app/main_dialog/main_dialog_ids.h"
#include "app/text_edge.h"
#include "bench/bench_inputs.h"
#include "bench/dialog/dialog_steps.h"
#include "controls/hover_button.h"
#include "platform/file_io.h"
#include "platform/qt/message_boxes.h"
#include "platform/qt/service.h"

namespace tintra::bench {
namespace {

using main_dialog::ControlId;

// Message boxes that return at once, as a user pressing Enter on each would.
class SilentBoxes : public platform::MessageBoxes {
 public:
  int shown = 0;
  void Show(QWidget*, const QString&, const QString&, platform::MessageIcon) override { ++shown; }
  void Beep() override {}
};

struct Variant {
  const char* name;
  bool ubb;
  bool line_numbers;
};

constexpr Variant kVariants[] = {
    {"HTML", false, false}, {"HTML+lines", false, true}, {"UBB", true, false}};

double MedianMs(int runs, const std::function<double()>& timed) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) times.push_back(timed());
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// The source as CR LF text: the named file, else the fetched amalgamation, else a generated one.
std::string LoadSource(const std::string& named, std::string& shown_name) {
  const std::string path =
      named.empty() ? std::string(TINTRA_BENCH_INPUT_DIR "/sqlite3.crlf.c") : named;
  std::string bytes;
  const std::optional<platform::IoError> error = platform::ReadWholeFile(path, bytes);
  if (!error) {
    shown_name = path;
    return bytes;
  }
  shown_name = "generated (10 MB)";
  return SyntheticCpp(std::size_t{10} << 20);
}

class DialogBench {
 public:
  DialogBench(const std::string& source, int runs, std::string only)
      : source_(source), runs_(runs), only_(std::move(only)) {
    // Every dialog writes its settings file at the end: into this folder, not the caller's.
    QDir::setCurrent(folder_.path());
    source_path_ = folder_.filePath(QStringLiteral("big.c"));
    output_path_ = folder_.filePath(QStringLiteral("big.c.htm"));
    QFile file(source_path_);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(source.data(), static_cast<qint64>(source.size())) !=
            static_cast<qint64>(source.size())) {
      std::fprintf(stderr, "dialog_bench: cannot write %s\n", qPrintable(source_path_));
      std::exit(1);
    }
  }

  void Run() {
    std::printf("%-11s %-34s %10s\n", "variant", "step", "ms");
    for (const Variant& variant : kVariants) {
      if (!only_.empty() && only_ != variant.name) continue;
      RunWhole(variant);
      RunSteps(variant);
      std::printf("\n");
    }
  }

 private:
  template <typename Control>
  Control* Find(CColorizerDlg& dialog, ControlId id) {
    return dialog.findChild<Control*>(main_dialog::ObjectNameOf(id));
  }

  void Print(const Variant& variant, const char* step, double ms) {
    std::printf("%-11s %-34s %10.1f\n", variant.name, step, ms);
    std::fflush(stdout);
  }

  // The dialog as the user leaves it before pressing Convert.
  void Prepare(CColorizerDlg& dialog, const Variant& variant, bool file_mode) {
    dialog.SetSyntaxFolder(QStringLiteral(TINTRA_BENCH_STX_DIR));
    dialog.resize(dialog.sizeHint().expandedTo(dialog.size()));
    dialog.show();
    QApplication::processEvents();
    Find<QRadioButton>(dialog, variant.ubb ? ControlId::DialectUbb : ControlId::DialectHtml)
        ->click();
    if (variant.line_numbers) Find<CHoverButton>(dialog, ControlId::LineNumbers)->click();
    if (!file_mode) {
      Find<QRadioButton>(dialog, ControlId::ModeDirect)->click();
      Find<QComboBox>(dialog, ControlId::SourceType)->setCurrentIndex(2);
      return;
    }
    Find<QLineEdit>(dialog, ControlId::SourcePath)->setText(source_path_);
    Find<QLineEdit>(dialog, ControlId::OutputPath)->setText(output_path_);
  }

  // Milliseconds from the click on Convert.
  struct ConvertTimes {
    double painted;  // until the box has painted the markup: what the user waits for
    double whole;    // until the whole markup is in the box's document
  };

  static ConvertTimes ConvertAndPaint(CColorizerDlg& dialog) {
    auto* box =
        dialog.findChild<CDirectTextEdit*>(main_dialog::ObjectNameOf(ControlId::DirectText));
    const auto start = Clock::now();
    dialog.findChild<QPushButton*>(main_dialog::ObjectNameOf(ControlId::Convert))->click();
    box->viewport()->repaint();
    ConvertTimes times{Since(start), 0};
    // The rest of the markup comes in from the event loop, as the user reads the first lines.
    do {
      QApplication::processEvents();
    } while (box->IsFilling());
    times.whole = Since(start);
    return times;
  }

  void RunWhole(const Variant& variant) {
    PrintConvert(variant, "FILE MODE", &DialogBench::TimeFileConvert);
    Print(variant, "DIRECT MODE: paste (Ctrl+V)", Median(&DialogBench::TimePaste, variant));
    PrintConvert(variant, "DIRECT MODE", &DialogBench::TimeDirectConvert);
  }

  void PrintConvert(const Variant& variant, const std::string& mode,
                    ConvertTimes (DialogBench::*timed)(const Variant&)) {
    std::vector<double> painted;
    std::vector<double> whole;
    for (int i = 0; i < runs_; ++i) {
      const ConvertTimes times = (this->*timed)(variant);
      painted.push_back(times.painted);
      whole.push_back(times.whole);
    }
    Print(variant, (mode + ": Convert to painted").c_str(), Median(painted));
    Print(variant, ("  " + mode + ": whole text in the box").c_str(), Median(whole));
  }

  static double Median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
  }

  double Median(double (DialogBench::*timed)(const Variant&), const Variant& variant) {
    return MedianMs(runs_, [&] { return (this->*timed)(variant); });
  }

  ConvertTimes TimeFileConvert(const Variant& variant) {
    CColorizerDlg dialog;
    Prepare(dialog, variant, true);
    return ConvertAndPaint(dialog);
  }

  void Paste(CColorizerDlg& dialog) {
    auto* box = Find<CDirectTextEdit>(dialog, ControlId::DirectText);
    box->setFocus();
    box->selectAll();
    box->paste();
    box->viewport()->repaint();
    QApplication::processEvents();
  }

  double TimePaste(const Variant& variant) {
    CColorizerDlg dialog;
    Prepare(dialog, variant, false);
    QApplication::clipboard()->setText(PastedText());
    const auto start = Clock::now();
    Paste(dialog);
    return Since(start);
  }

  ConvertTimes TimeDirectConvert(const Variant& variant) {
    CColorizerDlg dialog;
    Prepare(dialog, variant, false);
    QApplication::clipboard()->setText(PastedText());
    Paste(dialog);
    return ConvertAndPaint(dialog);
  }

  const QString& PastedText() {
    if (pasted_.isEmpty()) pasted_ = FromCodePage(source_);
    return pasted_;
  }

  void RunSteps(const Variant& variant) {
    DialogSteps steps(source_path_, output_path_, QStringLiteral(TINTRA_BENCH_STX_DIR), variant.ubb,
                      variant.line_numbers);
    for (const TimedStep& step : steps.Steps()) {
      Print(variant, step.name, MedianMs(runs_, step.run));
    }
  }

  std::string source_;
  int runs_;
  std::string only_;
  QTemporaryDir folder_;
  QString source_path_;
  QString output_path_;
  QString pasted_;
};

}  // namespace
}  // namespace tintra::bench

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  int runs = 5;
  std::string named;
  std::string only;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--runs" && i + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--variant" && i + 1 < argc) {
      only = argv[++i];
    } else {
      named = arg;
    }
  }
  std::string shown_name;
  const std::string source = tintra::bench::LoadSource(named, shown_name);
  std::printf("source: %s, %zu bytes; median of %d runs\n\n", shown_name.c_str(), source.size(),
              runs);
  tintra::bench::SilentBoxes boxes;
  tintra::platform::ScopedService<tintra::platform::MessageBoxes> use_boxes(boxes);
  tintra::bench::DialogBench(source, runs, only).Run();
  return 0;
}
