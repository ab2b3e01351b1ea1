/*
 * Builds the grid's row table from a data set and keeps each Value cell's colour in step with
 * edits and element changes. Attach walks the sections and their elements in order, storing
 * element pointers from row 1 and an element-to-row map. CommitEdit, ElementChange and
 * ElementCheckFlags only set values, flags and colours, never adding or removing rows. The data
 * set must therefore be attached again when its elements change in number.
 */
#include "converter/GridRows.h"

#include "calibdata/PDDXModel.h"
#include "calibdata/Palette.h"
#include "platform/Text1252.h"

#include <algorithm>

namespace velkorn {

namespace {

// Has static lifetime, so CellText can return a reference for any missing cell.
const std::string kEmpty;

// Section and element names are compared without regard to case. An element with no parent section
// is never checked.
bool isCheckedElement(const calibdata::PDDXElement& e) {
    const calibdata::PDDXSection* section = e.Parent();
    if (!section || !calibdata::pddx::EqualNoCase(section->Handle(), calibdata::pddx::kDeviceConfiguration))
        return false;
    return calibdata::pddx::EqualNoCase(e.Handle(), "LoadPlateRadius") ||
           calibdata::pddx::EqualNoCase(e.Handle(), "DeflectionSensorXAxisDistances") ||
           calibdata::pddx::EqualNoCase(e.Handle(), "DeflectionSensorYAxisDistances");
}

}  // namespace

void GridRows::Attach(const calibdata::PDDXFile* pddx) {
    // The table is reset to the heading row before the null check, so detaching leaves RowCount at
    // 0.
    rows_.assign(1, Row{});
    index_.clear();
    if (!pddx) return;
    std::size_t n = 0;
    for (const calibdata::PDDXSection& s : pddx->Sections()) n += s.Elements().Count();
    rows_.reserve(n + 1);
    index_.reserve(n);
    for (const calibdata::PDDXSection& s : pddx->Sections()) {
        for (calibdata::PDDXElement& e : s.Elements()) {
            rows_.push_back(Row{&e, false});
            index_.emplace(&e, static_cast<int>(rows_.size() - 1));
            setColorByRule(rows_.size() - 1);
        }
    }
}

calibdata::PDDXElement* GridRows::RowElement(int row) const {
    if (row < 1 || row >= static_cast<int>(rows_.size())) return nullptr;
    return rows_[static_cast<std::size_t>(row)].element;
}

int GridRows::RowOf(const calibdata::PDDXElement* element) const {
    auto it = index_.find(element);
    // 0 can mean "not found" because row 0 is the heading and never maps to an element.
    return it == index_.end() ? 0 : it->second;
}

const std::string& GridRows::CellText(int row, int column) const {
    const calibdata::PDDXElement* e = RowElement(row);
    if (!e) return kEmpty;
    switch (column) {
    case 0: return e->Parent() ? e->Parent()->Handle() : kEmpty;
    case 1: return e->Handle();
    case 2: return e->Value();
    default: return kEmpty;
    }
}

bool GridRows::IsPathRow(int row) const {
    const calibdata::PDDXElement* e = RowElement(row);
    return e != nullptr && plat::equalsNoCase(e->Handle(), "FileName");
}

std::uint32_t GridRows::ValueColor(int row) const {
    using namespace calibdata::pages;
    if (row < 1 || row >= static_cast<int>(rows_.size())) return ColourWhite;
    return rows_[static_cast<std::size_t>(row)].yellow ? ColourYellow : ColourWhite;
}

void GridRows::setColorByRule(std::size_t row) {
    const calibdata::PDDXElement& e = *rows_[row].element;
    // A cell is yellow only when its element is both flagged and empty; a flagged element with a
    // value shows white.
    rows_[row].yellow = e.Flagged() && e.Value().empty();
}

bool GridRows::CommitEdit(int row, const std::string& text) {
    calibdata::PDDXElement* e = RowElement(row);
    if (!e || e->Value() == text) return false;
    // Any changed text marks the cell yellow, even for an unflagged element. Equal text returns
    // above without touching the colour.
    rows_[static_cast<std::size_t>(row)].yellow = true;
    e->setValue(text);
    return true;
}

int GridRows::ElementChange(const calibdata::PDDXElement& element) {
    const int row = RowOf(&element);
    if (row == 0) return 0;
    // Here the colour follows the flag alone, unlike setColorByRule, which also requires an empty
    // value.
    rows_[static_cast<std::size_t>(row)].yellow = element.Flagged();
    return row;
}

void GridRows::ElementCheckFlags() {
    for (std::size_t r = 1; r < rows_.size(); ++r) {
        // Flags are only set, never cleared here, and then every row is recoloured by the rule.
        if (isCheckedElement(*rows_[r].element)) rows_[r].element->setFlagged(true);
        setColorByRule(r);
    }
}

std::array<double, 3> GridRows::ColumnWidths(const std::array<double, 256>& advance) const {
    auto measure = [&](std::string_view text) {
        double w = 0;
        // The byte is read as unsigned char, so values 128..255 index the 256-entry table
        // directly.
        for (unsigned char c : text) w += advance[c];
        return w;
    };
    std::array<double, 3> w{};
    for (std::size_t c = 0; c < 3; ++c) w[c] = measure(kGridHeadings[c]);
    const calibdata::PDDXSection* lastSection = nullptr;
    for (std::size_t r = 1; r < rows_.size(); ++r) {
        const calibdata::PDDXElement& e = *rows_[r].element;
        // A section's elements are consecutive, so each section handle is measured once.
        if (e.Parent() != lastSection) {  // one measure per section for the section column
            lastSection = e.Parent();
            if (lastSection) w[0] = std::max(w[0], measure(lastSection->Handle()));
        }
        w[1] = std::max(w[1], measure(e.Handle()));
        w[2] = std::max(w[2], measure(e.Value()));
    }
    return w;
}

}  // namespace velkorn
