#pragma once
// What a view of the results page puts on the screen, worked out without widgets: the
// texts and colours of a grid, and the settings of named controls. The page applies them
// to the controls of the same names; the tests read them directly.
#include "calibdata/PageServices.h"
#include "platform/LineEnd.h"

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace results {

using plat::kCrLf;

// A grid with its two heading rows as rows 0 and 1 (they are the grid's fixed rows).
struct GridView {
    std::vector<std::vector<std::string>> cells;  // cells[row][column]
    std::map<std::pair<int, int>, calibdata::pages::Colour> cellColours;  // (row, column) backgrounds
    calibdata::pages::Colour background = calibdata::pages::ColourWindowBackground;
    int fixedRows = 2;

    int rows() const { return static_cast<int>(cells.size()); }
    int columns() const { return cells.empty() ? 0 : static_cast<int>(cells.front().size()); }
    // The cell's text; "" outside the grid.
    std::string at(int row, int column) const;
    // Sets a cell, growing the grid to hold it.
    void set(int row, int column, const std::string& text);
    void addRow(const std::vector<std::string>& texts);
    void resize(int rows, int columns);
};

// The settings a view gives one control; a setting not given leaves the control as it is.
struct ControlState {
    std::optional<bool> visible;
    std::optional<calibdata::pages::Colour> colour;
    std::optional<std::string> caption;
    bool focus = false;
};

// Control settings by control name ("cmdLCTrial", "cmdPrintPDDX_0", ...).
class ControlSettings {
public:
    ControlState& operator[](const std::string& name) { return controls_[name]; }
    const ControlState* find(const std::string& name) const;
    const std::map<std::string, ControlState>& all() const { return controls_; }
    void show(const std::string& name) { controls_[name].visible = true; }
    void hide(const std::string& name) { controls_[name].visible = false; }
    void colour(const std::string& name, calibdata::pages::Colour c) { controls_[name].colour = c; }
    void caption(const std::string& name, const std::string& text) { controls_[name].caption = text; }
    void focus(const std::string& name) { controls_[name].focus = true; }

private:
    std::map<std::string, ControlState> controls_;
};

}  // namespace results
