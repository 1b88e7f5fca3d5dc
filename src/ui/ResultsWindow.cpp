/*
 * Shows a simulation's tables as a grid, a summary and two histograms, and copies the table files
 * on request. BeginSimulation empties the view and sets up the columns. TrajectoryEnded first
 * hands the report to tables_, then the grid and the histograms take up the rows it lists as new.
 * The histograms accumulate from one ClearDistributions to the next, so ShowDistributions must run
 * once per change of the tables. Saving copies the files behind tables_, not the cells of the
 * grid.
 */
#include "ui/ResultsWindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QSplitter>
#include <QTableWidget>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QtCharts/QAreaSeries>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <QtCharts/QLogValueAxis>
#include <QtCharts/QValueAxis>

#include <algorithm>
#include <cmath>

#include "ui/FileDialogRows.h"
#include "ui/HelpViewer.h"
#include "ui/MessageBoxes.h"
#include "ui/TableCells.h"
#include "ui/WindowPlacement.h"

namespace zanth::ui {

namespace {

constexpr QSize OuterSize(800, 680);
// Beside a main window centred on a screen of 1280 × 1024 there are 418 pixels.
constexpr QSize SmallestOuterSize(400, 360);
constexpr int SummaryLines = 10;  // as RunSummary writes them for one element
constexpr int WindowHelpContext = 3;
// The sputtered atoms' energies before the surface barrier (the potential binds them), in
// five bins per decade over the range zanth-histograms uses, and their polar angles from
// the outward normal, which are below 90 degrees for atoms that move outward.
constexpr double LowestEnergy = 0.1, HighestEnergy = 1000;  // eV
constexpr int EnergyBins = 20;
constexpr double PolarEnd = 90, PolarBinWidth = 5;  // degrees
constexpr char Unitless[] = "-";
// A column is as wide as its widest cell or header line, within these limits (pixels):
// a longer value is elided, its whole text in the tool tip.
constexpr int NarrowestColumn = 36, WidestColumn = 240;

// Builds an empty chart that Plot fills later. Plot casts without a check, so the area must stay
// the first series and the vertical axis a QValueAxis.
QChartView* MakePlot(const QString& horizontal, bool logarithmic, QWidget* parent) {
  auto* chart = new QChart;
  chart->legend()->hide();
  // The chart is the parent because an area series does not own its outline.
  auto* outline = new QLineSeries(chart);
  auto* area = new QAreaSeries(outline);
  area->setColor(QColor(90, 140, 210));
  area->setBorderColor(QColor(30, 70, 150));
  chart->addSeries(area);
  QAbstractAxis* x = nullptr;
  if (logarithmic) {
    auto* log = new QLogValueAxis;
    log->setBase(10);
    log->setLabelFormat("%g");
    // With -1 the axis works out the number of minor ticks itself.
    log->setMinorTickCount(-1);
    x = log;
  } else {
    auto* linear = new QValueAxis;
    linear->setLabelFormat("%g");
    // Seven ticks bound six intervals, and 90 / 6 = 15.
    linear->setTickCount(7);  // every 15 degrees
    x = linear;
  }
  x->setTitleText(horizontal);
  auto* y = new QValueAxis;
  y->setTitleText("atoms");
  y->setLabelFormat("%d");
  // The axes must belong to the chart before the series can be attached to them.
  chart->addAxis(x, Qt::AlignBottom);
  chart->addAxis(y, Qt::AlignLeft);
  area->attachAxis(x);
  area->attachAxis(y);
  auto* view = new QChartView(chart, parent);
  view->setRenderHint(QPainter::Antialiasing);
  view->setMinimumHeight(180);
  return view;
}

// The histogram as a filled staircase, titled with the atoms it holds.
void Plot(QChartView* view, const Histogram& histogram, const QString& what) {
  QChart* chart = view->chart();
  auto* area = static_cast<QAreaSeries*>(chart->series().first());
  QList<QPointF> steps;
  // Values outside the range are in no bin, but the title's total includes them.
  int highest = 0, atoms = histogram.Outside;
  for (int bin = 0; bin < static_cast<int>(histogram.Counts.size()); ++bin) {
    const int count = histogram.Counts[static_cast<std::size_t>(bin)];
    // Two points at the same height draw a bin's flat top. The next bin starts at the same edge
    // with its own count, which gives the vertical step.
    steps << QPointF(histogram.LowEdge(bin), count) << QPointF(histogram.HighEdge(bin), count);
    highest = std::max(highest, count);
    atoms += count;
  }
  area->upperSeries()->replace(steps);
  QString title = what + " of " + QString::number(atoms) +
                  (atoms == 1 ? " sputtered atom" : " sputtered atoms");
  if (histogram.Outside > 0)
    title += " (" + QString::number(histogram.Outside) + " outside the plot)";
  chart->setTitle(title);
  chart->axes(Qt::Horizontal).first()->setRange(histogram.Low, histogram.High);
  auto* y = static_cast<QValueAxis*>(chart->axes(Qt::Vertical).first());
  // A histogram without counts still gets the range 0 to 1, as an axis needs some height.
  const int top = std::max(highest, 1);
  y->setRange(0, top);
  // Up to five atoms there is a tick for each whole number, so the integer labels do not repeat: a
  // highest bin of 3 gives the range 0 to 3 with 4 ticks. Above five, six ticks are the start from
  // which applyNiceNumbers picks a round range and tick count.
  y->setTickCount(std::min(top, 5) + 1);
  if (top > 5) y->applyNiceNumbers();
}

// Bins one column's values in the new rows of the atoms that the escape rule counts as
// sputtered (through the surface).
void AddSputtered(Histogram& histogram, const TableText& table, const QString& name) {
  const int column = table.Column(name);
  const int sputtered = table.Column("sputtered");
  // A table lacking either column adds nothing, and the plot keeps its counts.
  if (column < 0 || sputtered < 0) return;
  for (const QStringList& row : table.NewRows) {
    // A row too short to hold both fields is skipped before it is indexed.
    if (std::max(column, sputtered) >= row.size() || row[sputtered] != "1") continue;
    bool number = false;
    const double value = row[column].toDouble(&number);
    // A sputtered atom whose field is no number is still passed on, as NaN, rather than dropped
    // here.
    AddValue(histogram, number ? value : std::nan(""));
  }
}

// Reads the source completely before the target is opened. QSaveFile writes to a temporary file
// that commit() puts in place, so a failed write leaves an existing target as it was.
bool CopyWhole(const QString& from, const QString& to, QString& error) {
  QFile source(from);
  if (!source.open(QIODevice::ReadOnly)) {
    error = "Cannot read " + from + ": " + source.errorString();
    return false;
  }
  const QByteArray bytes = source.readAll();
  QSaveFile target(to);
  if (!target.open(QIODevice::WriteOnly) || target.write(bytes) != bytes.size() ||
      !target.commit()) {
    error = "Cannot write " + to + ": " + target.errorString();
    return false;
  }
  return true;
}

}  // namespace

// Cuts the last extension only and keeps the directory, because it works on the whole string:
// "out/a.b.csv" gives "out/a.b-emitted.csv".
QString EmittedTableName(const QString& resultsFile) {
  const QFileInfo info(resultsFile);
  const QString suffix = info.suffix();
  const QString stem = suffix.isEmpty() ? resultsFile : resultsFile.chopped(suffix.size() + 1);
  return stem + "-emitted" + (suffix.isEmpty() ? QString() : "." + suffix);
}

ResultsWindow::ResultsWindow(QWidget* parent) : QMainWindow(parent) {
  setObjectName("Results");
  setWindowTitle("Results");
  SetHelpContext(this, WindowHelpContext);

  Trajectories = new QTableWidget(this);
  Trajectories->setObjectName("Trajectories");
  Trajectories->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Trajectories->verticalHeader()->hide();
  Trajectories->setAccessibleName("Trajectories of the simulation");
  Trajectories->setWordWrap(false);  // a number broken at its point reads as two
  Trajectories->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  CopyCommand = new QAction("Copy", Trajectories);
  CopyCommand->setObjectName("CopyRows");
  CopyCommand->setShortcut(QKeySequence::Copy);
  // The shortcut acts while the table itself has the focus, so Ctrl+C in the summary still copies
  // the summary's text.
  CopyCommand->setShortcutContext(Qt::WidgetShortcut);
  connect(CopyCommand, &QAction::triggered, this, &ResultsWindow::CopySelection);
  Trajectories->addAction(CopyCommand);
  Trajectories->setContextMenuPolicy(Qt::ActionsContextMenu);
  Summary = new QPlainTextEdit(this);
  Summary->setObjectName("Summary");
  Summary->setReadOnly(true);
  Summary->setAccessibleName("Summary");
  // Beyond 20 lines the oldest are dropped from the top.
  Summary->setMaximumBlockCount(20);
  EnergyPlot = MakePlot("E before the surface barrier (eV)", true, this);
  EnergyPlot->setObjectName("EnergyPlot");
  PolarPlot = MakePlot(QString::fromUtf8("θ before the surface barrier (degree)"), false, this);
  PolarPlot->setObjectName("PolarPlot");
  SaveButton = new QPushButton("Save as CSV", this);
  SaveButton->setObjectName("SaveAsCsv");
  SaveButton->setEnabled(false);
  connect(SaveButton, &QPushButton::clicked, this, &ResultsWindow::SaveAsCsv);
  Note = new QLabel(this);
  Note->setObjectName("Note");

  auto* plots = new QWidget(this);
  auto* plotRow = new QHBoxLayout(plots);
  plotRow->setContentsMargins(0, 0, 0, 0);
  plotRow->addWidget(EnergyPlot);
  plotRow->addWidget(PolarPlot);
  auto* split = new QSplitter(Qt::Vertical, this);
  split->addWidget(Trajectories);
  split->addWidget(Summary);
  split->addWidget(plots);
  // The summary whole; the table and the plots share the rest.
  const int summaryHeight =
      Summary->fontMetrics().lineSpacing() * (SummaryLines + 1) +
      2 * (Summary->frameWidth() + static_cast<int>(Summary->document()->documentMargin()));
  split->setSizes({150, summaryHeight, 300});
  // Later height changes go one part to the table and two to the plots; the summary keeps its
  // height.
  split->setStretchFactor(0, 1);
  split->setStretchFactor(1, 0);
  split->setStretchFactor(2, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(SaveButton);
  buttons->addWidget(Note, 1);
  auto* centre = new QWidget(this);
  auto* layout = new QVBoxLayout(centre);
  layout->addWidget(split, 1);
  layout->addLayout(buttons);
  setCentralWidget(centre);
  placement_ = new OuterSizePlacement(*this, OuterSize);

  // The bins must be set up before ShowDistributions, which takes the axis ranges from them.
  ClearDistributions();
  ShowSummary();
  ShowDistributions();
}

void ResultsWindow::OpenClearOf(const QWidget* neighbour) {
  placement_->OpenClearOf(neighbour, SmallestOuterSize);
}

void ResultsWindow::BeginSimulation(const SimulationFiles& files) {
  QString error;
  // A failed start does not return early: the old simulation's rows and counts are cleared all the
  // same, the note gives the reason and saving is disabled.
  const bool kept = tables_.Begin(files, error);
  Note->setText(kept ? QString() : error);
  SaveButton->setEnabled(kept);
  Trajectories->clear();
  // clear() removes cells and headers but keeps the row count. Having no rows also lets FitColumn
  // narrow the columns again, so widths from the last simulation do not linger.
  Trajectories->setRowCount(0);
  ClearDistributions();
  const TableText& results = tables_.Results();
  Trajectories->setColumnCount(static_cast<int>(results.Names.size()));
  for (int column = 0; column < results.Names.size(); ++column) {
    const QString& name = results.Names[column];
    // The list of units may be shorter than the list of names; a column beyond its end counts as
    // unitless.
    const QString unit = column < results.Units.size() ? results.Units[column] : QString();
    const bool unitless = unit.isEmpty() || unit == Unitless;
    auto* header = new QTableWidgetItem(unitless ? name : name + "\n" + unit);
    header->setToolTip(unitless ? name : name + " (" + unit + ")");
    Trajectories->setHorizontalHeaderItem(column, header);
    FitColumn(column, Trajectories->horizontalHeader()->sectionSizeHint(column));
  }
  ShowSummary();
  ShowDistributions();
}

void ResultsWindow::TrajectoryEnded(const TrajectoryReport& report) {
  // Must come first: the three calls below read what this one changes.
  tables_.TrajectoryEnded(report);
  ShowRows();
  ShowSummary();
  ShowDistributions();
}

void ResultsWindow::EndSimulation(const results::SimulationEnd& end) {
  tables_.End(end);
  QStringList losses;
  for (const std::string& message : tables_.TakeLossMessages())
    losses << QString::fromStdString(message);
  // Without losses the note stays as it is, so an error from BeginSimulation is not wiped out.
  if (!losses.isEmpty()) Note->setText(losses.join("; "));
}

// Appends the rows of the latest update, so a second call for the same update would show them
// twice.
void ResultsWindow::ShowRows() {
  const std::vector<QStringList>& rows = tables_.Results().NewRows;
  for (const QStringList& fields : rows) {
    const int row = Trajectories->rowCount();
    Trajectories->insertRow(row);
    for (int column = 0; column < fields.size(); ++column) {
      Trajectories->setItem(row, column, MakeTableCell(fields[column]));
      // The new cells only: a long run would otherwise measure every row at every end.
      const int gridLine = Trajectories->showGrid() ? 1 : 0;
      FitColumn(column,
                Trajectories->sizeHintForIndex(Trajectories->model()->index(row, column)).width() +
                    gridLine);
    }
  }
  if (!rows.empty()) Trajectories->scrollToBottom();
}

void ResultsWindow::FitColumn(int column, int wanted) {
  // A wanted width of 300 becomes 240. Once the table has rows a column only grows: 50 wanted at a
  // width of 80 changes nothing, while in a table without rows it sets 50.
  const int width = std::clamp(wanted, NarrowestColumn, WidestColumn);
  if (width > Trajectories->columnWidth(column) || Trajectories->rowCount() == 0)
    Trajectories->setColumnWidth(column, width);
}

void ResultsWindow::CopySelection() {
  const QString text = SelectionAsTabText(*Trajectories);
  // With nothing to copy, the clipboard keeps its content.
  if (!text.isEmpty()) QApplication::clipboard()->setText(text);
}

void ResultsWindow::ShowSummary() {
  QStringList lines;
  for (const std::string& line : tables_.SummaryLines()) lines << QString::fromStdString(line);
  Summary->setPlainText(lines.join('\n'));
}

void ResultsWindow::ClearDistributions() {
  // From 0.1 to 1000 eV are four decades, at five bins each 20. The polar bins below number 90 / 5
  // = 18.
  energies_ = BinLogValues({}, LowestEnergy, HighestEnergy, EnergyBins);
  polars_ = BinValues({}, 0, PolarEnd, static_cast<int>(PolarEnd / PolarBinWidth));
}

void ResultsWindow::ShowDistributions() {
  // Adds the new rows to the counts so far; calling this again for the same rows would count their
  // atoms twice.
  AddSputtered(energies_, tables_.Emitted(), "energy_before_barrier");
  AddSputtered(polars_, tables_.Emitted(), "polar_before_barrier");
  Plot(EnergyPlot, energies_, "Energy");
  Plot(PolarPlot, polars_, "Polar angle");
}

bool ResultsWindow::WriteTables(const QString& resultsFile, QString& error) const {
  if (!tables_.Active()) {
    error = "No simulation has run yet: there are no tables to save.";
    return false;
  }
  // The results table goes first, and if it fails the emitted table is not attempted. If only the
  // second copy fails, the first is already in place.
  return CopyWhole(tables_.ResultsFile(), resultsFile, error) &&
         CopyWhole(tables_.EmittedFile(), EmittedTableName(resultsFile), error);
}

void ResultsWindow::SaveAsCsv() {
  QFileDialog dialog(this, "Save as CSV");
  dialog.setObjectName("SaveTablesDialog");
  // The dialog's own overwrite question would cover the chosen name alone. It is turned off in
  // favour of one question below that names both files.
  dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilter("Results table (*.csv)");
  dialog.setDefaultSuffix("csv");
  CloseCompletionWithDialog(&dialog);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const QString results = dialog.selectedFiles().first();
  QStringList existing;
  for (const QString& name : {results, EmittedTableName(results)}) {
    if (QFileInfo::exists(name)) existing << name;
  }
  // Anything but Yes ends here, before either file is touched.
  if (!existing.isEmpty() && !AskYesNo(this, "Replace " + existing.join(" and ") + "?")) return;
  QString error;
  if (!WriteTables(results, error)) {
    ShowErrorBox(this, error);
    return;
  }
  Note->setText("Saved " + results + " and " + EmittedTableName(results));
}

}  // namespace zanth::ui
