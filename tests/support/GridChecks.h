#pragma once
// What a grid shows without the operator scrolling: the rows that do not show whole with
// its view at the top, and the empty band its columns leave at its right.
#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

namespace skmtest {

// The rows of `grid` (counting from its first) that lie wholly or partly out of its view
// while the view is scrolled to the top.
inline int RowsOutOfSight(QTableView* grid) {
    QApplication::processEvents();  // a grid lays out its scroll bars and view afterwards
    QApplication::processEvents();
    grid->verticalScrollBar()->setValue(0);
    const int rows = grid->model() ? grid->model()->rowCount() : 0;
    int hidden = 0;
    for (int r = 0; r < rows; ++r)
        if (grid->isRowHidden(r) || grid->rowViewportPosition(r) + grid->rowHeight(r) > grid->viewport()->height())
            ++hidden;
    return hidden;
}

// The width of the view right of the last column, in pixels (0 when the columns fill it or
// run past it).
inline int EmptyBandRight(QTableView* grid) {
    QApplication::processEvents();
    QApplication::processEvents();
    const int columns = grid->model() ? grid->model()->columnCount() : 0;
    if (columns == 0) return grid->viewport()->width();
    const int end = grid->horizontalHeader()->sectionViewportPosition(columns - 1) + grid->columnWidth(columns - 1);
    return std::max(0, grid->viewport()->width() - end);
}

}  // namespace skmtest
