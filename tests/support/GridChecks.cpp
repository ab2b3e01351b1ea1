/*
 * Measures, for tests, how much of a Qt item view shows without scrolling: which rows lie outside
 * the viewport, and how wide an empty band a table leaves right of its last column. RowsNotWhole
 * is the shared row test that RowsOutOfSight and GridsHidingRows build on, while
 * FolderListHidingItsFolder judges a folder list only from its current row down. The functions
 * that read a fresh layout run the event loop first so that the geometry they measure is current.
 */
#include "tests/support/GridChecks.h"

namespace skmtest {

int RowsNotWhole(QAbstractItemView* view) {
    // A view without a model counts as having no rows, so nothing is hidden.
    const int rows = view->model() ? view->model()->rowCount() : 0;
    int hidden = 0;
    for (int r = 0; r < rows; ++r) {
        const QRect cell = view->visualRect(view->model()->index(r, 0));
        // Only the vertical extent matters: a one-pixel strip at x 0 with the cell's top and
        // height, so wide or horizontally scrolled columns do not count. A cell partly above the
        // top or past the bottom, or with an invalid rectangle, counts as hidden.
        if (!cell.isValid() || !view->viewport()->rect().contains(QRect(0, cell.top(), 1, cell.height()))) ++hidden;
    }
    return hidden;
}

int RowsOutOfSight(QTableView* grid) {
    QApplication::processEvents();  // a grid lays out its scroll bars and view afterwards
    QApplication::processEvents();
    // Counting starts from the first row, whatever the scroll position was.
    grid->verticalScrollBar()->setValue(0);
    return RowsNotWhole(grid);
}

std::string FolderListHidingItsFolder(QAbstractItemView* list) {
    QApplication::processEvents();
    const int rows = list->model()->rowCount();
    // With no current index the row is -1, clamped to 0, so the first rows are judged.
    const int current = std::max(0, list->currentIndex().row());
    const QRect first = list->visualRect(list->model()->index(current, 0));
    const int rowHeight = std::max(1, first.height());
    // How many whole rows the viewport holds, at least one; a zero row height is taken as 1 to
    // avoid dividing by zero. Example: a 100 px viewport with 18 px rows fits 5.
    const int fit = std::max(1, list->viewport()->height() / rowHeight);
    // Rows from the folder down, capped by what fits: 10 rows with the folder at index 8 need only
    // 2.
    const int needed = std::min(rows - current, fit);
    int shown = 0;
    for (int r = current; r < current + needed; ++r) {
        const QRect cell = list->visualRect(list->model()->index(r, 0));
        if (cell.isValid() && list->viewport()->rect().contains(QRect(0, cell.top(), 1, cell.height()))) ++shown;
    }
    // An empty text means the list passes.
    if (shown == needed) return {};
    return nameOf(list) + " shows " + std::to_string(shown) + " of the " + std::to_string(needed) +
           " rows from its folder down that fit in it (its folder is row " + std::to_string(current + 1) + " of " +
           std::to_string(rows) + ")";
}

std::vector<std::string> GridsHidingRows(QWidget* root) {
    std::vector<std::string> found;
    for (QAbstractItemView* v : root->findChildren<QAbstractItemView*>()) {
        // Header views are item views too and are not judged.
        if (qobject_cast<QHeaderView*>(v)) continue;
        if (!v->isVisible() || !v->model() || v->model()->rowCount() == 0) continue;
        // The class is matched by its name, so this file needs no link to it.
        if (v->inherits("setup::FolderList")) {
            if (std::string why = FolderListHidingItsFolder(v); !why.empty()) found.push_back(why);
            continue;
        }
        const int rows = v->model()->rowCount();
        const int shown = rows - RowsNotWhole(v);
        // A view is also reported when its vertical scroll bar has any range, even if every row
        // counted as whole.
        if (shown < rows || v->verticalScrollBar()->maximum() > 0)
            found.push_back(nameOf(v) + " shows " + std::to_string(shown) + " of its " + std::to_string(rows) + " rows");
    }
    return found;
}

int EmptyBandRight(QTableView* grid) {
    QApplication::processEvents();
    QApplication::processEvents();
    const int columns = grid->model() ? grid->model()->columnCount() : 0;
    // With no columns the whole viewport width is the empty band.
    if (columns == 0) return grid->viewport()->width();
    // The right edge of the last column in viewport coordinates, so horizontal scrolling is taken
    // into account.
    const int end = grid->horizontalHeader()->sectionViewportPosition(columns - 1) + grid->columnWidth(columns - 1);
    return std::max(0, grid->viewport()->width() - end);
}

}  // namespace skmtest
