#pragma once
// Grids that show their rows at the height of their text. A table's style gives every row
// about twice the height of a line of 8-point text, so a grid sized for its rows by the
// design hides half of them behind a scroll bar.
class QTableWidget;

namespace shell {

// Rows one line of the grid's text tall, with a little room above and below; rows added
// later take the same height, and the height follows the grid's font when the page's
// layout scales it.
void FitRowsToText(QTableWidget* grid);

// The height each row of the grid takes for its present font.
int TextRowHeight(const QTableWidget* grid);

// The columns as wide as their contents and, when together they are narrower than the
// grid, widened alike so that they fill it: no empty band is left right of the last one.
void FillColumnsToWidth(QTableWidget* grid);

}  // namespace shell
