/*
 * Turns text fields into table cells that show a short number but carry the whole field, and
 * gathers selected cells back into tab-separated text. Copying reads the carried field, so the
 * rounding done for display never reaches the copied text.
 */
#include "ui/TableCells.h"

#include <QItemSelectionModel>
#include <QTableWidget>

#include <map>
#include <set>

namespace zanth::ui {

namespace {

constexpr int WholeValueRole = Qt::UserRole;

bool IsWholeNumber(const QString& field) {
  bool whole = false;
  field.toLongLong(&whole);
  return whole;
}

}  // namespace

QString ShownNumber(const QString& field) {
  // Tested first, since rounding would spoil a long count: 1234567 would show as 1.23457e+06.
  if (IsWholeNumber(field)) return field;
  bool number = false;
  const double value = field.toDouble(&number);
  if (!number) return field;
  return QString::number(value, 'g', ShownDigits);
}

QTableWidgetItem* MakeTableCell(const QString& field) {
  auto* cell = new QTableWidgetItem(ShownNumber(field));
  cell->setData(WholeValueRole, field);
  cell->setToolTip(field);
  cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return cell;
}

QString WholeValue(const QTableWidgetItem& cell) { return cell.data(WholeValueRole).toString(); }

QString SelectionAsTabText(const QTableWidget& table) {
  // Sorted by key, so the text follows table order whatever order the cells were selected in.
  std::map<int, std::map<int, QString>> rows;  // row, column: whole value
  std::set<int> columns;
  for (const QModelIndex& index : table.selectionModel()->selectedIndexes()) {
    const QTableWidgetItem* cell = table.item(index.row(), index.column());
    rows[index.row()][index.column()] = cell != nullptr ? WholeValue(*cell) : QString();
    columns.insert(index.column());
  }
  if (rows.empty()) return {};
  QStringList lines, names;
  for (int column : columns) {
    const QTableWidgetItem* header = table.horizontalHeaderItem(column);
    names << (header != nullptr ? header->text().section('\n', 0, 0) : QString());
  }
  lines << names.join('\t');
  for (const auto& [row, cells] : rows) {
    QStringList fields;
    // Each line spans all columns in use: with cells (0,0) and (1,2) selected, the second line
    // starts with an empty field.
    for (int column : columns) {
      const auto found = cells.find(column);
      fields << (found != cells.end() ? found->second : QString());
    }
    lines << fields.join('\t');
  }
  return lines.join('\n') + '\n';
}

}  // namespace zanth::ui
