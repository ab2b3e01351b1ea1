#pragma once
// What a grid shows without the operator scrolling: the rows that do not show whole, and the
// empty band its columns leave at its right.
#include "tests/support/PageChecks.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>
#include <string>
#include <vector>

namespace skmtest {

// The rows of `view` that lie wholly or partly out of its view as it is scrolled now.
inline int RowsNotWhole(QAbstractItemView* view) {
    const int rows = view->model() ? view->model()->rowCount() : 0;
    int hidden = 0;
    for (int r = 0; r < rows; ++r) {
        const QRect cell = view->visualRect(view->model()->index(r, 0));
        if (!cell.isValid() || !view->viewport()->rect().contains(QRect(0, cell.top(), 1, cell.height()))) ++hidden;
    }
    return hidden;
}

// The rows of `grid` (counting from its first) that lie wholly or partly out of its view
// while the view is scrolled to the top.
inline int RowsOutOfSight(QTableView* grid) {
    QApplication::processEvents();  // a grid lays out its scroll bars and view afterwards
    QApplication::processEvents();
    grid->verticalScrollBar()->setValue(0);
    return RowsNotWhole(grid);
}

// Every table under `root` that does not show all its rows: one the operator has to scroll
// down to see.
inline std::vector<std::string> GridsHidingRows(QWidget* root) {
    std::vector<std::string> found;
    for (QAbstractItemView* v : root->findChildren<QAbstractItemView*>()) {
        if (qobject_cast<QHeaderView*>(v)) continue;
        if (!v->isVisible() || !v->model() || v->model()->rowCount() == 0) continue;
        const int rows = v->model()->rowCount();
        const int shown = rows - RowsNotWhole(v);
        if (shown < rows || v->verticalScrollBar()->maximum() > 0)
            found.push_back(nameOf(v) + " shows " + std::to_string(shown) + " of its " + std::to_string(rows) + " rows");
    }
    return found;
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
