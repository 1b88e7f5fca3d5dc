// Where a run stands, for the second, right-hand field of the main window's status bar:
// "trajectory k of N", the time elapsed since the simulation's first trajectory began and
// the time it may still take, and "item i of m" in a batch.
#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QStringList>

namespace zanth::ui {

struct ProgressFigures {
  int Item = 0, Items = 0;               // batch items; 0 outside a batch
  int Trajectory = 0, Trajectories = 0;  // the one running (from 1) and all; 0: not known
  int Completed = 0;                     // trajectories ended
  qint64 ElapsedMs = 0;                  // since the first trajectory began
  qint64 ElapsedAtLastEndMs = 0;         // when the last one ended
};

// "item 2 of 5 · trajectory 3 of 20 · 0:42 elapsed · 1:10 left"; the time left appears
// once a trajectory has ended, estimated from the mean time of those ended so far.
QString ProgressText(const ProgressFigures& figures);

// Minutes and seconds ("4:05"), with hours in front from an hour on ("1:04:05").
QString DurationText(qint64 milliseconds);

// "Batch finished: 3 items run"; with the skipped items and why, as the log names them:
// "Batch finished: 3 items run, 1 skipped (item 2: input file "a.trg" not found)".
QString BatchEndText(int run, const QStringList& skipped);

// The figures of the simulation running, kept from the engine's notifications.
class RunProgress {
 public:
  // A new simulation of `trajectories` impact points (0: not known); item `item` of
  // `items` in a batch, 0 of 0 otherwise.
  void BeginSimulation(int trajectories, int item = 0, int items = 0);
  void TrajectoryBegins();
  void TrajectoryEnds();
  // Nothing to show before the first trajectory has begun.
  bool Started() const { return figures_.Trajectory > 0; }
  QString Text();

 private:
  ProgressFigures figures_;
  QElapsedTimer clock_;
};

}  // namespace zanth::ui
