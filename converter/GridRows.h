#pragma once
// What the PDDX grid shows and what its edits do to the data set, without widgets: one row
// per element of every section in order (row 0 is the heading), the colour of each Value
// cell (from the palette: yellow a value to enter, white one that needs nothing), and the
// index from element to row that finds a changed element's row at once.
//
// The rows point at the data set's elements and copy none of their texts; the data set
// must outlive the rows (or be attached again).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace calibdata {
class PDDXElement;
class PDDXFile;
}

namespace velkorn {

// The headings of the three columns.
inline constexpr std::array<std::string_view, 3> kGridHeadings = {"Section", "Item", "Value"};

class GridRows {
public:
    // Rebuilds the rows from the data set (nullptr: no rows). A Value cell is yellow when its
    // element is flagged and empty, else white.
    void Attach(const calibdata::PDDXFile* pddx);

    // The number of element rows (rows 1 .. RowCount()).
    int RowCount() const { return static_cast<int>(rows_.size()) - 1; }
    // The element of a row, nullptr for row 0 or a row out of range.
    calibdata::PDDXElement* RowElement(int row) const;
    // The row of an element, 0 when it is not in the grid.
    int RowOf(const calibdata::PDDXElement* element) const;
    // The text of a cell: column 0 the section's handle, 1 the element's handle, 2 its value.
    const std::string& CellText(int row, int column) const;
    // Whether the row's value is a path ("FileName"): the file system's bytes, shown and
    // edited as such rather than as Windows-1252 text.
    bool IsPathRow(int row) const;
    // The colour of a row's Value cell.
    std::uint32_t ValueColor(int row) const;

    // Ends an edit of a Value cell with `text`. An unchanged text changes nothing and returns
    // false. Otherwise the cell turns yellow and the element takes the text as its value,
    // which raises the data set's change (the host hands it back to ElementChange).
    bool CommitEdit(int row, const std::string& text);
    // Shows the new value of one element: its cell turns yellow when it is flagged, else
    // white. Returns its row, 0 (and changes nothing) when it is not in the grid.
    int ElementChange(const calibdata::PDDXElement& element);
    // Flags LoadPlateRadius and the two sensor distance lists of "Device Configuration" and
    // colours every Value cell (yellow: flagged and empty).
    void ElementCheckFlags();

    // The widest text of each column (headings included), measured as the sum of the
    // advances of its bytes; `advance` gives each Windows-1252 byte's width.
    std::array<double, 3> ColumnWidths(const std::array<double, 256>& advance) const;

private:
    struct Row {
        calibdata::PDDXElement* element = nullptr;
        bool yellow = false;
    };
    void setColorByRule(std::size_t row);

    std::vector<Row> rows_{Row{}};  // rows_[0] is the heading row
    std::unordered_map<const calibdata::PDDXElement*, int> index_;
};

}  // namespace velkorn
