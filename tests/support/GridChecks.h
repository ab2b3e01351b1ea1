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
int RowsNotWhole(QAbstractItemView* view);

// The rows of `grid` (counting from its first) that lie wholly or partly out of its view
// while the view is scrolled to the top.
int RowsOutOfSight(QTableView* grid);

// A folder list shows the levels of its folder's path above the folder, as many as the path
// has: those may leave the view, wherever the folder lies. What the operator needs in view is
// the folder itself and its subfolders below it (as many as fit under it), or, where the
// list has no folder chosen, its first rows.
std::string FolderListHidingItsFolder(QAbstractItemView* list);

// Every table under `root` that does not show all its rows: one the operator has to scroll
// down to see. A folder list (setup::FolderList) is judged by its folder and subfolders.
std::vector<std::string> GridsHidingRows(QWidget* root);

// The width of the view right of the last column, in pixels (0 when the columns fill it or
// run past it).
int EmptyBandRight(QTableView* grid);

}  // namespace skmtest
