#include "cli/ConsoleHost.h"

#include <cerrno>
#include <cstring>

#include "engine/CodePage437.h"

namespace zanth::cli {

namespace {
constexpr std::string_view kEraseLine = "\r\x1b[K";
}

ConsoleHost::ConsoleHost(std::FILE* out, std::FILE* err, bool raw, bool showProgress)
    : out_(out), err_(err), raw_(raw), showProgress_(showProgress) {}

ConsoleHost::~ConsoleHost() { ClearProgress(); }

std::string ConsoleHost::Shown(std::string_view text) const {
  return raw_ ? std::string(text) : Cp437ToUtf8(text);
}

void ConsoleHost::ClearProgress() {
  if (!progressShown_) return;
  std::fwrite(kEraseLine.data(), 1, kEraseLine.size(), err_);
  std::fflush(err_);
  progressShown_ = false;
}

void ConsoleHost::LogLine(std::string_view line) {
  if (logLost_) return;
  ClearProgress();
  const std::string shown = Shown(line);
  std::fwrite(shown.data(), 1, shown.size(), out_);
  std::fputc('\n', out_);
  // Line by line, so that a pipe or a log file follows the run as it goes.
  if (std::fflush(out_) != 0) {
    // A log on a full disk or in a pipe whose reader has gone is lost like an output
    // file: said once, and the run goes on.
    logLost_ = true;
    WarnOfLoss(std::string("Cannot write the log to stdout (") + std::strerror(errno) +
               ") - the rest of it is lost");
  }
}

void ConsoleHost::StepCount(int steps) {
  if (!showProgress_) return;
  std::fflush(out_);
  std::fprintf(err_, "\rTimesteps executed: %d\x1b[K", steps);
  std::fflush(err_);
  progressShown_ = true;
}

void ConsoleHost::Box(std::string_view kind, std::string_view text) {
  ClearProgress();
  std::fflush(out_);
  std::string lines(kind);
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find('\r', start);
    if (start != 0) lines += "  ";
    lines += Shown(text.substr(start, end - start));
    lines += '\n';
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  std::fwrite(lines.data(), 1, lines.size(), err_);
  std::fflush(err_);
}

void ConsoleHost::ShowError(std::string_view text) { Box("Error: ", text); }
void ConsoleHost::ShowWarning(std::string_view text) { Box("Warning: ", text); }

bool ConsoleHost::Confirm(std::string_view text) {
  Box("Question: ", text);
  return true;
}

void ConsoleHost::TrajectoryEnded(const TrajectoryReport& report) {
  if (recorder_ == nullptr) return;
  recorder_->TrajectoryEnded(report);
  TellTableLosses();
}

void ConsoleHost::TellTableLosses() {
  if (recorder_ == nullptr) return;
  for (const std::string& message : recorder_->TakeLossMessages()) WarnOfLoss(message);
}

void ConsoleHost::OutputLost(std::string_view fileName, int error) {
  std::string text = "Cannot write ";
  text += fileName;
  if (error != 0) text += std::string(" (") + std::strerror(error) + ")";
  WarnOfLoss(text + " - output to it is lost");
}

void ConsoleHost::WarnOfLoss(const std::string& text) {
  outputLost_ = true;
  Note("Warning: " + text);
}

void ConsoleHost::Note(std::string_view line) {
  ClearProgress();
  std::fflush(out_);
  std::fwrite(line.data(), 1, line.size(), err_);
  std::fputc('\n', err_);
  std::fflush(err_);
}

void ConsoleHost::InputFailed(const InputProblem& problem) {
  if (!inputProblem_) inputProblem_ = problem;
}

void ConsoleHost::InputCutShort(const std::string& file, const std::vector<std::string>& values) {
  std::string line = "zanth-run: " + file +
                     ": warning: the file ends before its last line, so these values took 0: ";
  for (std::size_t k = 0; k < values.size(); ++k) line += (k > 0 ? ", " : "") + values[k];
  Note(line);
}

void ConsoleHost::TellInputProblem() {
  if (!inputProblem_) return;
  std::string line = "zanth-run: " + inputProblem_->File + ": ";
  if (inputProblem_->Line > 0) line += "line " + std::to_string(inputProblem_->Line) + ": ";
  Note(line + inputProblem_->Reason);
  inputProblem_.reset();
}

}  // namespace zanth::cli
