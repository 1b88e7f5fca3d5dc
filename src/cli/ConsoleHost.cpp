#include "cli/ConsoleHost.h"

#include <sys/ioctl.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>

#include "engine/CodePage437.h"

namespace zanth::cli {

namespace {

// The five files in the order zanth-run takes them as arguments.
constexpr InputRole FileArguments[] = {InputRole::Projectile, InputRole::Target, InputRole::Model,
                                       InputRole::Run, InputRole::Impact};

constexpr std::string_view EraseLine = "\r\x1b[K";
constexpr long long SecondsPerMinute = 60;
constexpr long long SecondsPerHour = 3600;

// Minutes and seconds ("4:05"), with hours in front from an hour on ("1:04:05"), as
// the main window's progress field shows them.
std::string Duration(std::chrono::steady_clock::duration duration) {
  const long long seconds = std::max(
      0LL,
      static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(duration).count()));
  char text[32];
  const long long minutes = seconds / SecondsPerMinute;
  if (seconds < SecondsPerHour) {
    std::snprintf(text, sizeof text, "%lld:%02lld", minutes, seconds % SecondsPerMinute);
  } else {
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", seconds / SecondsPerHour,
                  minutes % SecondsPerMinute, seconds % SecondsPerMinute);
  }
  return text;
}

// Columns of the terminal; 0 when it does not say.
std::size_t TerminalWidth(std::FILE* terminal) {
  winsize size{};
  if (::ioctl(::fileno(terminal), TIOCGWINSZ, &size) != 0) return 0;
  return size.ws_col;
}

}  // namespace

ConsoleHost::ConsoleHost(std::FILE* out, std::FILE* err, bool raw, bool showProgress)
    : out_(out), err_(err), raw_(raw), showProgress_(showProgress) {}

ConsoleHost::~ConsoleHost() { ClearProgress(); }

std::string ConsoleHost::Shown(std::string_view text) const {
  return raw_ ? std::string(text) : Cp437ToUtf8(text);
}

void ConsoleHost::ClearProgress() {
  if (!progressShown_) return;
  std::fwrite(EraseLine.data(), 1, EraseLine.size(), err_);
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

void ConsoleHost::BeginProgress(std::size_t item, std::size_t items, uint64_t impactPoints) {
  item_ = item;
  items_ = items;
  impactPoints_ = impactPoints;
  trajectory_ = completed_ = 0;
}

void ConsoleHost::NewTrajectory() {
  if (trajectory_ == 0) started_ = std::chrono::steady_clock::now();
  ++trajectory_;
  // An impact file that grew after it was counted.
  if (impactPoints_ != 0 && trajectory_ > impactPoints_) impactPoints_ = trajectory_;
}

std::string ConsoleHost::ProgressLine(int steps) const {
  std::string line;
  if (items_ != 0) line = "item " + std::to_string(item_) + " of " + std::to_string(items_) + ", ";
  line += "impact point " + std::to_string(trajectory_);
  if (impactPoints_ != 0) line += " of " + std::to_string(impactPoints_);
  line += ", Timesteps executed: " + std::to_string(steps);
  const auto now = std::chrono::steady_clock::now();
  line += ", " + Duration(now - started_) + " elapsed";
  // The mean time of the trajectories ended so far, for each one still to come, less
  // what the current one has taken.
  if (completed_ != 0 && impactPoints_ > completed_) {
    const auto perTrajectory = (lastEnded_ - started_) / static_cast<long long>(completed_);
    const auto left =
        perTrajectory * static_cast<long long>(impactPoints_ - completed_) - (now - lastEnded_);
    line += ", " + Duration(left) + " left";
  }
  return line;
}

void ConsoleHost::StepCount(int steps) {
  if (!showProgress_) return;
  std::fflush(out_);
  std::string line = ProgressLine(steps);
  // A line that wraps could not be rubbed out by the carriage return.
  if (const std::size_t width = TerminalWidth(err_); width > 1 && line.size() >= width) {
    line.resize(width - 1);
  }
  std::fprintf(err_, "\r%s\x1b[K", line.c_str());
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
  ++completed_;
  lastEnded_ = std::chrono::steady_clock::now();
  if (recorder_ == nullptr || !recorder_->Begun()) return;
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
  Note("zanth-run: " + DescribeCutShort(file, values));
}

void ConsoleHost::TellInputProblem() {
  if (!inputProblem_) return;
  // Where the name was given: a batch item's, or the argument among the five files.
  const auto at =
      std::find(std::begin(FileArguments), std::end(FileArguments), inputProblem_->Role);
  const std::string place =
      items_ > 0 ? "of batch item " + std::to_string(item_)
                 : "(argument " + std::to_string(at - std::begin(FileArguments) + 1) + ")";
  Note("zanth-run: " + DescribeInputProblem(*inputProblem_, place));
  inputProblem_.reset();
}

}  // namespace zanth::cli
