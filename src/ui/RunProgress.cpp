/*
 * Keeps the figures of a running simulation and turns them into the progress line. BeginSimulation
 * resets them, TrajectoryBegins and TrajectoryEnds then alternate, and Text may be asked at any
 * point between. The clock starts with the first trajectory, so time spent before it is not
 * counted.
 */
#include "ui/RunProgress.h"

#include <algorithm>

namespace zanth::ui {

namespace {

constexpr qint64 MsPerSecond = 1000;
constexpr qint64 SecondsPerMinute = 60;
constexpr qint64 SecondsPerHour = 3600;
const QString Separator = QStringLiteral(" · ");

}  // namespace

// Negative times count as 0. 83000 ms gives "1:23"; 3725000 ms gives "2:05" first, padded to
// "02:05" behind the hour: "1:02:05".
QString DurationText(qint64 milliseconds) {
  const qint64 seconds = std::max<qint64>(0, milliseconds) / MsPerSecond;
  const QString minutesAndSeconds = QString("%1:%2")
                                        .arg(seconds % SecondsPerHour / SecondsPerMinute)
                                        .arg(seconds % SecondsPerMinute, 2, 10, QChar('0'));
  if (seconds < SecondsPerHour) return minutesAndSeconds;
  return QString("%1:%2")
      .arg(seconds / SecondsPerHour)
      .arg(minutesAndSeconds.rightJustified(5, '0'));
}

QString ProgressText(const ProgressFigures& f) {
  QString text;
  if (f.Items > 0) text += QString("item %1 of %2").arg(f.Item).arg(f.Items) + Separator;
  text += f.Trajectories > 0 ? QString("trajectory %1 of %2").arg(f.Trajectory).arg(f.Trajectories)
                             : QString("trajectory %1").arg(f.Trajectory);
  text += Separator + DurationText(f.ElapsedMs) + " elapsed";
  if (f.Completed > 0 && f.Trajectories > f.Completed) {
    // Mean time per finished trajectory times those left, less the time since the last end. With 4
    // of 10 done after 80 s and 85 s now: 20 × 6 - 5 = 115 s, "1:55 left". An overlong trajectory
    // makes this negative, shown as "0:00".
    const double perTrajectory = static_cast<double>(f.ElapsedAtLastEndMs) / f.Completed;
    const qint64 sinceLastEnd = f.ElapsedMs - f.ElapsedAtLastEndMs;
    const auto left =
        static_cast<qint64>(perTrajectory * (f.Trajectories - f.Completed)) - sinceLastEnd;
    text += Separator + DurationText(left) + " left";
  }
  return text;
}

QString BatchEndText(int run, const QStringList& skipped) {
  QString text = QString("Batch finished: %1 %2 run").arg(run).arg(run == 1 ? "item" : "items");
  if (!skipped.isEmpty())
    text += QString(", %1 skipped (%2)").arg(skipped.size()).arg(skipped.join("; "));
  return text;
}

void RunProgress::BeginSimulation(int trajectories, int item, int items) {
  figures_ = ProgressFigures{};
  figures_.Trajectories = trajectories;
  figures_.Item = item;
  figures_.Items = items;
  clock_.invalidate();
}

void RunProgress::TrajectoryBegins() {
  if (!clock_.isValid()) clock_.start();
  ++figures_.Trajectory;
  // A trajectory beyond the count read beforehand (the impact file grew): count it.
  if (figures_.Trajectories > 0)
    figures_.Trajectories = std::max(figures_.Trajectories, figures_.Trajectory);
}

void RunProgress::TrajectoryEnds() {
  ++figures_.Completed;
  figures_.ElapsedAtLastEndMs = clock_.isValid() ? clock_.elapsed() : 0;
}

QString RunProgress::Text() {
  figures_.ElapsedMs = clock_.isValid() ? clock_.elapsed() : 0;
  return ProgressText(figures_);
}

}  // namespace zanth::ui
