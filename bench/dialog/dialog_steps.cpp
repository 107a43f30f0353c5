#include "bench/dialog/dialog_steps.h"

#include <QApplication>
#include <QFile>

#include "app/edit_box/direct_text_edit.h"
#include "app/edit_box/shown_lines.h"
#include "app/main_dialog/colorizer_dialog.h"
#include "app/main_dialog/main_dialog_ids.h"
#include "app/text_edge.h"
#include "engine/conversion_settings.h"
#include "engine/html_document.h"
#include "engine/syntax_file.h"
#include "platform/file_io.h"

namespace tintra::bench {

namespace {

CDirectTextEdit* BoxOf(CColorizerDlg& dialog) {
  return dialog.findChild<CDirectTextEdit*>(
      main_dialog::ObjectNameOf(main_dialog::ControlId::DirectText));
}

}  // namespace

DialogSteps::DialogSteps(const QString& source_path, const QString& output_path,
                         const QString& stx_folder, bool ubb, bool line_numbers)
    : source_path_(source_path), output_path_(output_path), ubb_(ubb) {
  LoadSyntaxTables(QFile::encodeName(stx_folder).toStdString(), "c", tables_);
  options_.dialect = ubb ? MarkupDialect::UBB : MarkupDialect::HTML;
  options_.show_line_numbers = line_numbers;
  platform::ReadWholeFile(QFile::encodeName(source_path_).toStdString(), source_);
  markup_ = ColorizeCpp(source_, ConversionSettings(), options_, tables_);
  decoded_ = FromCodePage(markup_);
  dialog_ = std::make_unique<CColorizerDlg>();
  dialog_->show();
  QApplication::processEvents();
}

DialogSteps::~DialogSteps() = default;

std::vector<TimedStep> DialogSteps::Steps() {
  std::vector<TimedStep> steps = {
      {"  read the file", [this] { return Read(); }},
      {"  engine (ColorizeCpp)", [this] { return Colorize(); }},
  };
  if (!ubb_) steps.push_back({"  document built and written", [this] { return WriteDocument(); }});
  steps.push_back({"  markup decoded (GB18030)", [this] { return Decode(); }});
  steps.push_back({"  lines cut for showing", [this] { return LayOut(); }});
  steps.push_back({"  box text set (its first piece)", [this] { return SetBoxText(); }});
  steps.push_back({"  focus: select all (last piece)", [this] { return SelectAll(); }});
  steps.push_back({"  first paint", [this] { return FirstPaint(); }});
  steps.push_back({"  rest of the box filled", [this] { return FillRest(); }});
  steps.push_back({"  direct: box text encoded", [this] { return BoxTextAsCodePage(); }});
  return steps;
}

double DialogSteps::Read() {
  std::string bytes;
  const auto start = Clock::now();
  platform::ReadWholeFile(QFile::encodeName(source_path_).toStdString(), bytes);
  return Since(start);
}

double DialogSteps::Colorize() {
  const auto start = Clock::now();
  const std::string markup = ColorizeCpp(source_, ConversionSettings(), options_, tables_);
  return Since(start);
}

double DialogSteps::WriteDocument() {
  const auto start = Clock::now();
  const std::string document = BuildHtmlDocument(ToCodePage(output_path_), markup_);
  platform::WriteFileReplacing(QFile::encodeName(output_path_).toStdString(), document,
                               platform::Durability::AgainstKill);
  return Since(start);
}

double DialogSteps::Decode() {
  const auto start = Clock::now();
  const QString decoded = FromCodePage(markup_);
  return Since(start);
}

double DialogSteps::LayOut() {
  const auto start = Clock::now();
  const ShownLines shown = LayOutForShowing(decoded_);
  return Since(start);
}

// The markup set as the dialog sets it, the time taken from `step` on.
double DialogSteps::TimeOfMarkupInBox(MarkupStep step) {
  CDirectTextEdit* box = BoxOf(*dialog_);
  box->SetOriginalText(QString());
  dialog_->setFocus();
  QApplication::processEvents();
  auto start = Clock::now();
  box->SetCodePageText(markup_);
  if (step == MarkupStep::SetText) return Since(start);
  start = Clock::now();
  box->setFocus(Qt::OtherFocusReason);
  box->selectAll();
  box->ensureCursorVisible();
  if (step == MarkupStep::SelectAll) return Since(start);
  start = Clock::now();
  box->viewport()->repaint();
  if (step == MarkupStep::FirstPaint) return Since(start);
  start = Clock::now();
  do {
    QApplication::processEvents();
  } while (box->IsFilling());
  return Since(start);
}

double DialogSteps::BoxTextAsCodePage() {
  CDirectTextEdit* box = BoxOf(*dialog_);
  box->SetCodePageText(source_);
  do {
    QApplication::processEvents();
  } while (box->IsFilling());
  const auto start = Clock::now();
  const std::string text = box->CodePageText();
  return Since(start);
}

}  // namespace tintra::bench
