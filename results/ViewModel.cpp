/*
 * Reads and grows grid cells, and looks up the settings given to named controls.
 */
#include "results/ViewModel.h"

#include <algorithm>

namespace results {

std::string GridView::at(int row, int column) const {
    // Each row is checked against its own length, so a read outside the grid returns "" instead of
    // throwing.
    if (row < 0 || row >= rows() || column < 0 || column >= static_cast<int>(cells[row].size())) return {};
    return cells[row][column];
}

void GridView::resize(int rowCount, int columnCount) {
    // Negative sizes are clamped to 0, and every row is given the same column count, so shrinking
    // drops cells.
    cells.resize(std::max(rowCount, 0));
    for (auto& row : cells) row.resize(std::max(columnCount, 0));
}

void GridView::set(int row, int column, const std::string& text) {
    if (row < 0 || column < 0) return;
    // The grid only ever grows here; a negative row or column is ignored.
    resize(std::max(rows(), row + 1), std::max(columns(), column + 1));
    cells[row][column] = text;
}

void GridView::addRow(const std::vector<std::string>& texts) {
    const int row = rows();
    // A row longer than the grid widens every row.
    resize(row + 1, std::max(columns(), static_cast<int>(texts.size())));
    for (std::size_t c = 0; c < texts.size(); ++c) cells[row][c] = texts[c];
}

const ControlState* ControlSettings::find(const std::string& name) const {
    // Returns nullptr when the view gave the control no setting.
    auto it = controls_.find(name);
    return it == controls_.end() ? nullptr : &it->second;
}

}  // namespace results
