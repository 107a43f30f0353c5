// The steps of one conversion in the main dialog, each timed on its own, in the order the dialog
// takes them: so the whole that the user waits for can be read as a sum.
#pragma once

#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/colorizer.h"
#include "engine/syntax_tables.h"

namespace tintra {
class CColorizerDlg;
}

namespace tintra::bench {

using Clock = std::chrono::steady_clock;

inline double Since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct TimedStep {
  const char* name;
  std::function<double()> run;  // milliseconds of the step itself, without its preparation
};

class DialogSteps {
 public:
  DialogSteps(const QString& source_path, const QString& output_path, const QString& stx_folder,
              bool ubb, bool line_numbers);
  ~DialogSteps();

  std::vector<TimedStep> Steps();

 private:
  double Read();
  double Colorize();
  double WriteDocument();
  double Decode();
  double LayOut();
  enum class MarkupStep { SetText, SelectAll, FirstPaint, FillRest };
  double TimeOfMarkupInBox(MarkupStep step);
  double SetBoxText() { return TimeOfMarkupInBox(MarkupStep::SetText); }
  double SelectAll() { return TimeOfMarkupInBox(MarkupStep::SelectAll); }
  double FirstPaint() { return TimeOfMarkupInBox(MarkupStep::FirstPaint); }
  double FillRest() { return TimeOfMarkupInBox(MarkupStep::FillRest); }
  double BoxTextAsCodePage();

  QString source_path_;
  QString output_path_;
  bool ubb_;
  SyntaxTables tables_;
  ColorizeOptions options_;
  std::string source_;
  std::string markup_;
  QString decoded_;
  std::unique_ptr<CColorizerDlg> dialog_;
};

}  // namespace tintra::bench
