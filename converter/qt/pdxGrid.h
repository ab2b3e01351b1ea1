#pragma once
// The PDDX grid control: a data set as a table of "Section", "Item" and "Value", one row
// per element, with an editor (txtGrid) placed over the Value cell being edited. Values
// that need the operator are yellow. What the rows are and what an edit does to the data
// set is GridRows (converter/GridRows.h); this is the view of it.
#ifndef Q_MOC_RUN
#include "converter/GridRows.h"
#endif

#include <QAbstractTableModel>
#include <QWidget>

class QLineEdit;
class QTableView;

namespace velkorn {

// The table model over the grid's rows: it reads the data set's texts when a cell is drawn
// and keeps no copies.
class PDDXGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit PDDXGridModel(const GridRows& rows, QObject* parent = nullptr) : QAbstractTableModel(parent), rows_(rows) {}
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void beginRebuild() { beginResetModel(); }
    void endRebuild() { endResetModel(); }
    // A grid row (1-based) changed its value or colour.
    void rowChanged(int gridRow);

private:
    const GridRows& rows_;
};

class pdxGrid : public QWidget {
    Q_OBJECT
public:
    explicit pdxGrid(QWidget* parent = nullptr);

    // Keeps the data set and attaches it.
    void setPDDXFile(calibdata::PDDXFile* pddx) { Attach(pddx); }
    // Rebuilds the grid from the data set: rows, colours and column widths.
    void Attach(calibdata::PDDXFile* pddx);
    // Shows the new value of one element (nothing when it is not in the grid).
    void ElementChange(const calibdata::PDDXElement& element);
    // Flags the elements that need the operator's input and colours every Value cell.
    void ElementCheckFlags();

    const GridRows& rows() const { return rows_; }
    bool Editing() const { return editing_; }
    // The grid row (1-based) whose value the editor is over, 0 when not editing.
    int EditRow() const { return editing_ ? editRow_ : 0; }

    QTableView* grdItems = nullptr;
    QLineEdit* txtGrid = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void onClick(const QModelIndex& index);
    // The editor's keys and its losing the focus; true when the event is taken.
    bool editorKey(QObject* watched, QEvent* event);
    void PlaceEditor();
    void CommitEdit();
    void DropEdit();
    void fitValueColumn();

    calibdata::PDDXFile* pddx_ = nullptr;
    GridRows rows_;
    PDDXGridModel* model_ = nullptr;
    bool editing_ = false;
    int editRow_ = 0;
    int measured_[3] = {0, 0, 0};
    bool sized_ = false;  // column widths from the texts, pixels
};

}  // namespace velkorn
