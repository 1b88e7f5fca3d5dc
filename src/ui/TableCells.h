// The cells of the results window's table: a number shown to a readable number of
// significant digits on one line, its whole value kept for the tool tip and for Copy.
#pragma once

#include <QString>

class QTableWidget;
class QTableWidgetItem;

namespace zanth::ui {

// Significant digits a table cell shows of a number that is not a whole one.
inline constexpr int ShownDigits = 6;

// "0.0301918772234" gives "0.0301919", "1.2345678e-05" "1.23457e-05"; whole numbers and
// texts stay as they are.
QString ShownNumber(const QString& field);

// A cell showing `field` in short, with the whole field as its tool tip and its value.
QTableWidgetItem* MakeTableCell(const QString& field);
// The whole field a cell was made from.
QString WholeValue(const QTableWidgetItem& cell);

// The selected cells as tab-separated lines under a line of their column names (the
// header's first lines), whole values; a cell of a spanned row or column that is not
// selected stays empty.
QString SelectionAsTabText(const QTableWidget& table);

}  // namespace zanth::ui
