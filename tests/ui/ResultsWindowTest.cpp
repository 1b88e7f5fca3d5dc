// The results window against zanth-run: the same simulation run in the window and by
// zanth-run --results --emitted gives the same rows, the same summary and, saved as CSV,
// the same tables; the window grows with each trajectory, opens from the toolbar and the
// log's context menu, and saves only where told.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtCharts/QAreaSeries>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "CsvTable.h"
#include "UiDriver.h"
#include "UiFixtures.h"
#include "ZanthRunProcess.h"
#include "results/WriterProvenance.h"
#include "ui/Histogram.h"
#include "ui/ResultsWindow.h"
#include "ui/TableCells.h"

namespace zanth::testing {

using namespace zanth::ui;
namespace {

constexpr char ProceedQuestion[] = "Proceed with simulation(s) now?";
// From the first line of a table's rules on: the lines before it say who wrote the table
// (program, date, host, folder, command line), which differs between the window and zanth-run.
std::string FromRulesOn(const std::string& table) {
  const std::size_t at = table.find(results::RulesMark);
  EXPECT_NE(at, std::string::npos) << table.substr(0, 200);
  return at == std::string::npos ? table : table.substr(at);
}

std::string Example(const char* name) { return std::string(ZANTH_EXAMPLE_DIR) + "/" + name; }

class ResultsWindowTest : public ProgramInFolderTest {
 protected:
  ResultsWindow& results = *program.windows.Results;

  // The example, or `points` impact points of its own over the example's other files.
  InputSet ExampleInputs(const std::string& points = "") {
    InputSet in{Example("ar1kev.prj"), Example("cu100.trg"), Example("cu.mdl"),
                Example("cu100.run"),
                points.empty() ? Example("points.imp") : dir.Write("points.imp", points)};
    return in;
  }

  // Specify input files with the set already stored, then Begin simulation and Yes.
  void RunInWindow(const InputSet& in) {
    SelectInputs(form, in);
    driver.Then([&](QWidget* modal) { RejectLater(qobject_cast<QDialog*>(modal)); });
    form.SpeedButton3->click();
    ASSERT_TRUE(form.SpeedButton1->isEnabled());
    driver.Answer(QMessageBox::Yes);
    form.SpeedButton1->click();
    ASSERT_TRUE(driver.AllStepsTaken());
    ASSERT_FALSE(driver.boxes.empty());
    EXPECT_EQ(driver.boxes.back().text, ProceedQuestion);
  }

  // zanth-run on the same files in a folder of its own; its tables' bytes.
  std::pair<std::string, std::string> RunZanthRun(const InputSet& in) {
    const std::filesystem::path work = dir.path() / "zanth-run";
    std::filesystem::create_directory(work);
    const ZanthRunResult run = RunZanth({"--results", "r.csv", "--emitted", "e.csv", in.projectile,
                                         in.target, in.model, in.run, in.impact},
                                        work);
    EXPECT_EQ(run.status, 0) << run.err;
    return {ReadFile(work / "r.csv"), ReadFile(work / "e.csv")};
  }

  std::vector<std::string> HeaderNames() const {
    std::vector<std::string> names;
    for (int column = 0; column < results.Trajectories->columnCount(); ++column) {
      names.push_back(results.Trajectories->horizontalHeaderItem(column)
                          ->text()
                          .section('\n', 0, 0)
                          .toStdString());
    }
    return names;
  }
  std::vector<std::string> Row(int row) const {
    std::vector<std::string> fields;
    for (int column = 0; column < results.Trajectories->columnCount(); ++column) {
      fields.push_back(WholeValue(*results.Trajectories->item(row, column)).toStdString());
    }
    return fields;
  }
  // Every cell on one line, as wide as its column allows, its whole value in its tool
  // tip and in Copy (under the column names, tab-separated); every heading's full name
  // and unit in its tool tip.
  void ExpectReadableCells(const CsvTable& table) const {
    QTableWidget& cells = *results.Trajectories;
    EXPECT_FALSE(cells.wordWrap());
    const QFontMetrics metrics(cells.font());
    QString widest;
    int widestRow = 0, widestColumn = 0;
    for (int row = 0; row < cells.rowCount(); ++row) {
      for (int column = 0; column < cells.columnCount(); ++column) {
        const QTableWidgetItem& cell = *cells.item(row, column);
        const std::string& field = table.Rows[static_cast<std::size_t>(row)][column];
        EXPECT_EQ(cell.toolTip().toStdString(), field);
        EXPECT_FALSE(cell.text().contains('\n'));
        // Shown to six significant digits at most, the value the field holds.
        bool number = false;
        const double value = QString::fromStdString(field).toDouble(&number);
        if (number)
          EXPECT_NEAR(cell.text().toDouble(), value, std::abs(value) * 1e-5) << field;
        else
          EXPECT_EQ(cell.text().toStdString(), field);
        if (metrics.horizontalAdvance(cell.text()) > metrics.horizontalAdvance(widest)) {
          widest = cell.text();
          widestRow = row;
          widestColumn = column;
        }
      }
    }
    SCOPED_TRACE(widest.toStdString());
    // Its column holds the cell's whole line, margins included: nothing wraps or elides.
    const QSize needed = cells.sizeHintForIndex(cells.model()->index(widestRow, widestColumn));
    EXPECT_GE(cells.columnWidth(widestColumn), needed.width());
    EXPECT_LT(needed.height(), 2 * metrics.lineSpacing());
    const QTableWidgetItem& energyHeading = *cells.horizontalHeaderItem(static_cast<int>(
        std::find(table.Names.begin(), table.Names.end(), "energy_error") - table.Names.begin()));
    EXPECT_EQ(energyHeading.toolTip(), "energy_error (%)");
    for (int column = 0; column < cells.columnCount(); ++column) {
      EXPECT_GE(cells.columnWidth(column),
                std::min(240, metrics.horizontalAdvance(
                                  cells.horizontalHeaderItem(column)->text().section('\n', 0, 0))))
          << column;
    }

    cells.clearSelection();
    cells.setRangeSelected(QTableWidgetSelectionRange(0, widestColumn, 1, widestColumn), true);
    cells.setRangeSelected(QTableWidgetSelectionRange(0, 0, 1, 0), true);
    results.CopyCommand->trigger();
    const std::string name = table.Names[static_cast<std::size_t>(widestColumn)];
    const auto at = [&](int row, int column) {
      return table.Rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    };
    EXPECT_EQ(
        QApplication::clipboard()->text().toStdString(),
        (widestColumn == 0 ? "simulation\n" + at(0, 0) + "\n" + at(1, 0) + "\n"
                           : "simulation\t" + name + "\n" + at(0, 0) + "\t" + at(0, widestColumn) +
                                 "\n" + at(1, 0) + "\t" + at(1, widestColumn) + "\n"));
  }

  std::vector<std::string> SummaryLines() const {
    std::vector<std::string> lines;
    for (const QString& line : results.Summary->toPlainText().split('\n'))
      lines.push_back("# " + line.toStdString());
    return lines;
  }
};

int Total(const Histogram& histogram) {
  return std::accumulate(histogram.Counts.begin(), histogram.Counts.end(), 0);
}

TEST_F(ResultsWindowTest, RowsSummarySavedTablesAndPlotsAreThoseOfZanthRunForTheSameRun) {
  EXPECT_FALSE(results.isVisible());  // created at start-up, hidden until asked
  EXPECT_FALSE(results.SaveButton->isEnabled());
  const InputSet in = ExampleInputs();
  // At each service step: the rows and the plotted atoms so far.
  std::vector<std::pair<int, int>> seen;
  driver.onIdle = [&] {
    if (form.Running())
      seen.emplace_back(results.Trajectories->rowCount(), Total(results.EnergyDistribution()));
  };
  RunInWindow(in);
  const auto [resultsBytes, emittedBytes] = RunZanthRun(in);
  const CsvTable table = ReadCsvTable(resultsBytes);
  const CsvTable emitted = ReadCsvTable(emittedBytes);
  ASSERT_EQ(table.Rows.size(), 3u);

  // The table: zanth-run's columns, one row per trajectory with its texts.
  EXPECT_EQ(HeaderNames(), table.Names);
  // Each heading with its unit below, where there is one.
  const int energyError = static_cast<int>(
      std::find(table.Names.begin(), table.Names.end(), "energy_error") - table.Names.begin());
  EXPECT_EQ(results.Trajectories->horizontalHeaderItem(energyError)->text(), "energy_error\n%");
  EXPECT_EQ(results.Trajectories->horizontalHeaderItem(0)->text(), "simulation");
  ASSERT_EQ(results.Trajectories->rowCount(), 3);
  for (int row = 0; row < 3; ++row)
    EXPECT_EQ(Row(row), table.Rows[static_cast<std::size_t>(row)]) << row;
  ExpectReadableCells(table);
  // The summary: the lines that end zanth-run's table.
  EXPECT_EQ(SummaryLines(), table.Trailing);
  EXPECT_NE(results.Summary->toPlainText().indexOf("Sputter yield (escape rule): "), -1);
  EXPECT_NE(results.Summary->toPlainText().indexOf("Reflection coefficient: "), -1);
  EXPECT_NE(results.Summary->toPlainText().indexOf("Energy error dE/(KE+PE): "), -1);

  // Saved as CSV: zanth-run's bytes from the rules on, the emitted table beside it.
  ASSERT_TRUE(results.SaveButton->isEnabled());
  QString error;
  ASSERT_TRUE(results.WriteTables(QString::fromStdString(dir / "saved.csv"), error))
      << error.toStdString();
  EXPECT_EQ(FromRulesOn(dir.Read("saved.csv")), FromRulesOn(resultsBytes));
  EXPECT_EQ(FromRulesOn(dir.Read("saved-emitted.csv")), FromRulesOn(emittedBytes));
  // Before the rules: this program, where it ran and how it was started.
  const std::vector<std::string> opening = Lines(dir.Read("saved.csv"));
  ASSERT_GE(opening.size(), 5u);
  EXPECT_TRUE(opening[0].starts_with("# Program: zanth 2.")) << opening[0];
  EXPECT_TRUE(opening[1].starts_with("# Date: 20")) << opening[1];
  EXPECT_TRUE(opening[3].starts_with("# Folder: ")) << opening[3];
  EXPECT_TRUE(opening[4].starts_with("# Command line: ")) << opening[4];
  EXPECT_NE(opening[4].find("ui_results_window_test"), std::string::npos) << opening[4];
  EXPECT_EQ(Lines(dir.Read("saved-emitted.csv"))[0], opening[0]);

  // The plots hold the atoms the escape rule counts as sputtered, as many as the table sums.
  int sputtered = 0;
  for (std::size_t row = 0; row < table.Rows.size(); ++row)
    sputtered += std::stoi(table.Text(row, "sputtered"));
  ASSERT_GT(sputtered, 0);
  EXPECT_EQ(Total(results.EnergyDistribution()) + results.EnergyDistribution().Outside, sputtered);
  EXPECT_EQ(Total(results.PolarDistribution()) + results.PolarDistribution().Outside, sputtered);
  // Bin by bin, from zanth-run's emitted table: energies before the surface barrier in
  // five bins per decade from 0.1 eV, polar angles in 5-degree bins.
  std::vector<int> energies(20, 0), polars(18, 0);
  for (std::size_t row = 0; row < emitted.Rows.size(); ++row) {
    if (emitted.Text(row, "sputtered") != "1") continue;
    const double energy = emitted.Number(row, "energy_before_barrier");
    for (int bin = 0; bin < 20; ++bin) {
      if (energy >= 0.1 * std::pow(10.0, bin / 5.0) &&
          energy < 0.1 * std::pow(10.0, (bin + 1) / 5.0))
        ++energies[bin];
    }
    const double polar = emitted.Number(row, "polar_before_barrier");
    for (int bin = 0; bin < 18; ++bin) {
      if (polar >= 5 * bin && polar < 5 * (bin + 1)) ++polars[bin];
    }
  }
  EXPECT_EQ(results.EnergyDistribution().Counts, energies);
  EXPECT_EQ(results.PolarDistribution().Counts, polars);
  // The chart draws them: a staircase of two points per bin.
  auto* energyArea = static_cast<QAreaSeries*>(results.EnergyPlot->chart()->series().first());
  EXPECT_EQ(energyArea->upperSeries()->count(), 2 * 20);
  EXPECT_NE(
      results.EnergyPlot->chart()->title().indexOf(QString::number(sputtered) + " sputtered atoms"),
      -1);

  // During the run the rows and the plots grew one trajectory at a time.
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front().first, 0);
  for (std::size_t k = 1; k < seen.size(); ++k) {
    EXPECT_GE(seen[k].first, seen[k - 1].first);
    EXPECT_LE(seen[k].first, seen[k - 1].first + 1);
    EXPECT_GE(seen[k].second, seen[k - 1].second);
  }
  EXPECT_EQ(seen.back().first, 2);  // the last trajectory's service steps
}

TEST_F(ResultsWindowTest, ANewSimulationStartsNewTables) {
  const InputSet in = ExampleInputs("0.3 0.2\r\n");
  RunInWindow(in);
  ASSERT_EQ(results.Trajectories->rowCount(), 1);
  const QString first = results.Trajectories->item(0, 5)->text();  // the trajectory's time
  // The same impact point again: the program's random sequence goes on (thermal
  // displacements), so the trajectory differs, but its tables start anew.
  RunInWindow(in);
  ASSERT_EQ(results.Trajectories->rowCount(), 1);
  EXPECT_NE(results.Trajectories->item(0, 5)->text(), first);
  EXPECT_EQ(results.Tables().Results().RowCount, 1u);
  EXPECT_EQ(results.Trajectories->item(0, 0)->text(),
            "1");  // simulation 1, as zanth-run numbers one run
  EXPECT_TRUE(results.Summary->toPlainText().startsWith("Summary: 1 trajectories\n"));
  QString error;
  ASSERT_TRUE(results.WriteTables(QString::fromStdString(dir / "again.csv"), error));
  const CsvTable again = ReadCsvTable(dir.Read("again.csv"));
  EXPECT_EQ(again.Rows.size(), 1u);
  EXPECT_EQ(again.Rows[0], Row(0));
}

TEST_F(ResultsWindowTest, EachItemOfABatchStartsNewTables) {
  const InputSet two = WriteInputSet(dir, "two", 2);
  const InputSet one = WriteInputSet(dir, "one", 1);
  auto item = [](const std::string& label, const InputSet& set, const std::string& stem) {
    return label + "\r\n" + set.projectile + "\r\n" + set.target + "\r\n" + set.model + "\r\n" +
           set.run + "\r\n" + set.impact + "\r\n" + stem + ".ini\r\n" + stem + ".dyn\r\n";
  };
  const std::string batch =
      dir.Write("items.bat", item("two points", two, "a") + item("one point", one, "b"));
  // The most rows seen at the service steps of each item (its second trajectory's for
  // the first, none yet for the second).
  std::map<QString, int> most;
  driver.onIdle = [&] {
    if (!form.Running()) return;
    int& rows = most.try_emplace(form.windowTitle(), 0).first->second;
    rows = std::max(rows, results.Trajectories->rowCount());
  };
  driver.Choose(QString::fromStdString(batch));
  form.Batchrun1->trigger();
  ASSERT_TRUE(driver.AllStepsTaken());
  EXPECT_EQ(most, (std::map<QString, int>{{"Zanth 2.0 (batch item #1 two points)", 1},
                                          {"Zanth 2.0 (batch item #2 one point)", 0}}));
  ASSERT_EQ(results.Trajectories->rowCount(), 1);
  EXPECT_EQ(results.Trajectories->item(0, 0)->text(), "1");
  EXPECT_TRUE(results.Summary->toPlainText().startsWith("Summary: 1 trajectories\n"));
  QString error;
  ASSERT_TRUE(results.WriteTables(QString::fromStdString(dir / "item.csv"), error));
  EXPECT_NE(dir.Read("item.csv").find("# Simulation 1 impact file: " + one.impact + " "),
            std::string::npos);
  EXPECT_EQ(dir.Read("item.csv").find(two.impact), std::string::npos);
}

TEST_F(ResultsWindowTest, OpensFromTheButtonAfterTheSixAndFromTheLogsContextMenuAndCloseOnlyHides) {
  // The button sits right of Show graphing window, the last of the six.
  EXPECT_GT(form.SpeedButton7->x(), form.SpeedButton4->x() + form.SpeedButton4->width() - 1);
  EXPECT_EQ(form.SpeedButton7->toolTip(), "Show results window");
  form.SpeedButton7->click();
  EXPECT_TRUE(results.isVisible());
  results.close();
  EXPECT_FALSE(results.isVisible());
  EXPECT_EQ(program.windows.Results.get(), &results);

  QMenu* menu = form.RichEdit1->CreateContextMenu();
  QAction* entry = nullptr;
  for (QAction* action : menu->actions())
    if (action->text() == "Show results window") entry = action;
  ASSERT_NE(entry, nullptr);
  entry->trigger();
  EXPECT_TRUE(results.isVisible());
  delete menu;
}

TEST_F(ResultsWindowTest, SaveAsCsvAsksBeforeReplacingAndReportsAFileItCannotWrite) {
  RunInWindow(ExampleInputs("0.3 0.2\r\n"));
  const std::string kept = dir.Write("old-emitted.csv", "kept\n");
  // No to the question: neither file is touched.
  driver.Choose(QString::fromStdString(dir / "old.csv")).Answer(QMessageBox::No);
  results.SaveButton->click();
  ASSERT_TRUE(driver.AllStepsTaken());
  EXPECT_EQ(driver.boxes.back().text, QString::fromStdString("Replace " + kept + "?"));
  EXPECT_EQ(dir.Read("old-emitted.csv"), "kept\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "old.csv"));
  // Yes: both written whole.
  driver.Choose(QString::fromStdString(dir / "old.csv")).Answer(QMessageBox::Yes);
  results.SaveButton->click();
  ASSERT_TRUE(driver.AllStepsTaken());
  EXPECT_EQ(dir.Read("old-emitted.csv"), ReadFile(results.Tables().EmittedFile().toStdString()));
  EXPECT_EQ(dir.Read("old.csv"), ReadFile(results.Tables().ResultsFile().toStdString()));
  EXPECT_EQ(results.Note->text(),
            QString::fromStdString("Saved " + (dir / "old.csv") + " and " + kept));
  // A name without an ending gets ".csv", and its emitted table the same.
  driver.Choose(QString::fromStdString(dir / "yield21b"));
  results.SaveButton->click();
  ASSERT_TRUE(driver.AllStepsTaken());
  EXPECT_EQ(dir.Read("yield21b.csv"), ReadFile(results.Tables().ResultsFile().toStdString()));
  EXPECT_EQ(dir.Read("yield21b-emitted.csv"),
            ReadFile(results.Tables().EmittedFile().toStdString()));
  EXPECT_FALSE(std::filesystem::exists(dir / "yield21b"));
  // A folder that does not exist: an error box, nothing written.
  const std::string nowhere = dir / "no-such-folder/t.csv";
  driver.Choose(QString::fromStdString(nowhere)).Answer(QMessageBox::Ok);
  results.SaveButton->click();
  ASSERT_TRUE(driver.AllStepsTaken());
  EXPECT_TRUE(
      driver.boxes.back().text.startsWith(QString::fromStdString("Cannot write " + nowhere)))
      << driver.boxes.back().text.toStdString();
  EXPECT_FALSE(std::filesystem::exists(dir / "no-such-folder"));
}

TEST(ResultsHistogram, BinsAtTheirEdgesAndCountsWhatFallsOutside) {
  struct Case {
    const char* title;
    Histogram histogram;
    std::vector<int> counts;
    int outside;
  };
  const double nan = std::nan("");
  const Case cases[] = {
      {"linear: the top edge in the last bin",
       BinValues({0, 4.99, 5, 90, 89.99}, 0, 90, 18),
       {2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2},
       0},
      {"linear: below, above and not a number",
       BinValues({-0.1, 90.01, nan, 45}, 0, 90, 2),
       {0, 1},
       3},
      {"log: five bins per decade",
       BinLogValues({0.1, 0.158, 0.159, 1, 999, 1000}, 0.1, 1000, 20),
       {2, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2},
       0},
      {"log: below the range, zero and negative",
       BinLogValues({0.05, 0, -1, 2000, 10}, 0.1, 1000, 4),
       {0, 0, 1, 0},
       4},
      {"log: no range", BinLogValues({1}, 0, 1000, 4), {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    EXPECT_EQ(c.histogram.Counts, c.counts);
    EXPECT_EQ(c.histogram.Outside, c.outside);
  }
  const Histogram log = BinLogValues({}, 0.1, 1000, 20);
  EXPECT_DOUBLE_EQ(log.LowEdge(5), 1);
  EXPECT_DOUBLE_EQ(log.HighEdge(19), 1000);
  EXPECT_DOUBLE_EQ(BinValues({}, 0, 90, 18).LowEdge(3), 15);
}

TEST(ResultsTableNames, TheEmittedTableBesideTheResultsTable) {
  EXPECT_EQ(EmittedTableName("/data/run.csv"), "/data/run-emitted.csv");
  EXPECT_EQ(EmittedTableName("/data/run"), "/data/run-emitted");
  EXPECT_EQ(EmittedTableName("/data.d/run.v2.csv"), "/data.d/run.v2-emitted.csv");
}

}  // namespace
}  // namespace zanth::testing
