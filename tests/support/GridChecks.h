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

// A folder list shows the levels of its folder's path above the folder, as many as the path
// has: those may leave the view, wherever the folder lies. What the operator needs in view is
// the folder itself and its subfolders below it (as many as fit under it), or, where the
// list has no folder chosen, its first rows.
inline std::string FolderListHidingItsFolder(QAbstractItemView* list) {
    QApplication::processEvents();
    const int rows = list->model()->rowCount();
    const int current = std::max(0, list->currentIndex().row());
    const QRect first = list->visualRect(list->model()->index(current, 0));
    const int rowHeight = std::max(1, first.height());
    const int fit = std::max(1, list->viewport()->height() / rowHeight);
    const int needed = std::min(rows - current, fit);
    int shown = 0;
    for (int r = current; r < current + needed; ++r) {
        const QRect cell = list->visualRect(list->model()->index(r, 0));
        if (cell.isValid() && list->viewport()->rect().contains(QRect(0, cell.top(), 1, cell.height()))) ++shown;
    }
    if (shown == needed) return {};
    return nameOf(list) + " shows " + std::to_string(shown) + " of the " + std::to_string(needed) +
           " rows from its folder down that fit in it (its folder is row " + std::to_string(current + 1) + " of " +
           std::to_string(rows) + ")";
}

// Every table under `root` that does not show all its rows: one the operator has to scroll
// down to see. A folder list (setup::FolderList) is judged by its folder and subfolders.
inline std::vector<std::string> GridsHidingRows(QWidget* root) {
    std::vector<std::string> found;
    for (QAbstractItemView* v : root->findChildren<QAbstractItemView*>()) {
        if (qobject_cast<QHeaderView*>(v)) continue;
        if (!v->isVisible() || !v->model() || v->model()->rowCount() == 0) continue;
        if (v->inherits("setup::FolderList")) {
            if (std::string why = FolderListHidingItsFolder(v); !why.empty()) found.push_back(why);
            continue;
        }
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
