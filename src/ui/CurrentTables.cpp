/*
 * Keeps the tables of the window's current simulation in temporary files and follows them as they
 * grow. Begin creates the files and the recorder, TrajectoryEnded adds to them, and End closes the
 * simulation. After each of these writes ReadNewLines picks up what was appended. The recorder
 * doubles as the sign of an active simulation: while it is null, TrajectoryEnded and End do
 * nothing.
 */
#include "ui/CurrentTables.h"

#include <QCoreApplication>
#include <QFile>

#include <string_view>

#include "results/TableReader.h"
#include "results/WriterProvenance.h"
#include "simulation/ImpactSlice.h"

namespace zanth::ui {

namespace {

// Who writes the tables: this program with its version, now, here, as it was started.
std::string WindowProvenance() {
  std::vector<std::string> arguments;
  for (const QString& argument : QCoreApplication::arguments())
    arguments.push_back(argument.toLocal8Bit().toStdString());
  return results::ProvenanceLines(results::CurrentProvenance("zanth", arguments));
}

}  // namespace

bool CurrentTables::Begin(const SimulationFiles& files, QString& error) {
  // The old recorder goes first, before its folder is replaced below.
  recorder_.reset();
  summary_ = results::RunSummary();
  results_ = ReadBack{};
  emitted_ = ReadBack{};
  folder_ = std::make_unique<QTemporaryDir>();
  if (!folder_->isValid()) {
    error = "Cannot keep the results tables: " + folder_->errorString();
    return false;
  }
  results_.File = folder_->filePath("results.csv");
  emitted_.File = folder_->filePath("emitted.csv");
  // Held locally until the tables exist, so a failed Create leaves recorder_ null and Active()
  // false.
  auto recorder = std::make_unique<results::ResultsRecorder>();
  std::string reason;
  if (!recorder->Create(results_.File.toStdString(), emitted_.File.toStdString(),
                        WindowProvenance(), reason)) {
    error = QString::fromStdString(reason);
    return false;
  }
  recorder->BeginSimulation();
  recorder->RecordProvenance(files, ImpactSlice{});
  recorder_ = std::move(recorder);
  // Takes in the lines written so far, before any trajectory adds its rows.
  ReadNewLines(results_);
  ReadNewLines(emitted_);
  return true;
}

void CurrentTables::TrajectoryEnded(const TrajectoryReport& report) {
  if (!recorder_) return;
  recorder_->TrajectoryEnded(report);
  summary_.Add(report);
  ReadNewLines(results_);
  ReadNewLines(emitted_);
}

void CurrentTables::End(const results::SimulationEnd& end) {
  if (!recorder_) return;
  recorder_->RecordEnd(end);
  recorder_->EndSimulation(SummaryTitle);
  ReadNewLines(results_);
}

std::vector<std::string> CurrentTables::TakeLossMessages() {
  return recorder_ ? recorder_->TakeLossMessages() : std::vector<std::string>{};
}

void CurrentTables::ReadNewLines(ReadBack& table) {
  // Emptied before the file is opened, so a failed open shows no new rows instead of the previous
  // ones again.
  table.Text.NewRows.clear();
  QFile file(table.File);
  if (!file.open(QIODevice::ReadOnly) || !file.seek(table.Read)) return;
  const QByteArray bytes = file.readAll();
  table.Read += bytes.size();
  // A read may stop in the middle of a line. With "a,b\nc" the loop takes "a,b" and leaves "c" to
  // be completed by the next read.
  table.Partial += bytes;
  qsizetype start = 0;
  for (qsizetype end = table.Partial.indexOf('\n'); end >= 0;
       end = table.Partial.indexOf('\n', start)) {
    const std::string_view line(table.Partial.constData() + start, end - start);
    start = end + 1;
    if (line.starts_with('#')) continue;
    // Split as zanth-merge and zanth-histograms split the same rows.
    QStringList fields;
    for (const std::string_view field : results::Fields(line))
      fields.push_back(QString::fromUtf8(field.data(), static_cast<qsizetype>(field.size())));
    // The first line that is no comment gives the names, the second the units, and later ones are
    // rows.
    if (table.Text.Names.isEmpty()) {
      table.Text.Names = fields;
    } else if (table.Text.Units.isEmpty()) {
      table.Text.Units = fields;
    } else {
      table.Text.NewRows.push_back(fields);
      ++table.Text.RowCount;
    }
  }
  // Removed only after the loop, because each line is a view into these bytes.
  table.Partial.remove(0, start);
}

}  // namespace zanth::ui
