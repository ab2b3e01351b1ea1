// The FWD information page's Calibration Folder frame: the folder list's navigation through
// the owner and FWD folders, New Owner and New FWD, and the history database's grids beneath
// (the folders' rules are setup/FWDFolders.h's, the database's setup/FWDHistoryDatabase.h's).
#include "setup/qt/FWDInfoFrame.h"

#include "calibdata/CalibState.h"
#include "platform/Seams.h"
#include "platform/qt/Colors.h"
#include "platform/qt/PathBox.h"
#include "platform/qt/QtText.h"
#include "setup/FWDFolders.h"
#include "setup/FWDHistoryDatabase.h"
#include "setup/FWDPageFill.h"
#include "setup/qt/FWDInfoFrameParts.h"
#include "setup/qt/FolderList.h"
#include "shell/qt/Page.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

namespace setup {

using namespace fwdinfo;
using plat::fromQString;
using plat::toQString;

namespace fs = std::filesystem;

namespace {

// A history table in its grid, every cell a text.
void fillTable(QTableWidget* g, const plat::TableRows& t) {
    // The blocker keeps the grid's signals quiet while it is refilled, so no handler connected to
    // it runs on a half-built table; it lifts when the function returns.
    const QSignalBlocker block(g);
    g->setColumnCount(static_cast<int>(t.columns.size()));
    QStringList headers;
    for (const std::string& c : t.columns) headers << toQString(c);
    g->setHorizontalHeaderLabels(headers);
    g->setRowCount(static_cast<int>(t.rows.size()));
    // Cells are set only within the column list. A row longer than the headers is cut to their
    // count, and a shorter row leaves its last cells without items. For example, with columns A
    // and B, a row of three texts fills two cells.
    for (std::size_t r = 0; r < t.rows.size(); ++r)
        for (std::size_t c = 0; c < t.rows[r].size() && c < t.columns.size(); ++c)
            g->setItem(static_cast<int>(r), static_cast<int>(c), new QTableWidgetItem(toQString(t.rows[r][c])));
}

}  // namespace

void FWDInfoFrame::setFolderListPath(const fs::path& folder) { DirFWDOwner_->setPath(folder); }

void FWDInfoFrame::showFoldersSet() {
    plat::setBackColor(txtFWDUnitFolder_, calibdata::pages::ColourButtonFace);
    plat::setBackColor(txtFWDOwner_, calibdata::pages::ColourButtonFace);
}

// The owner box always takes the name and a white background. The unit box changes only when the
// names carry a unit folder, so an owner folder leaves the unit box's text and colour as they
// were.
void FWDInfoFrame::showFolderNames(const setup::FolderNames& names) {
    txtFWDOwner_->setText(toQString(names.owner));
    plat::setBackColor(txtFWDOwner_, calibdata::pages::ColourWindowBackground);
    if (!names.unit) return;
    txtFWDUnitFolder_->setText(plat::pathToQString(*names.unit));
    plat::setBackColor(txtFWDUnitFolder_, calibdata::pages::ColourWindowBackground);
}

// The chosen path is written into txtCalibrationFolder_ before its level is judged, so an improper
// or other folder shows there too.
void FWDInfoFrame::DirFWDOwner_Change() {
    calibdata::CalibState& s = state();
    const fs::path chosen = DirFWDOwner_->path();
    txtCalibrationFolder_->setText(plat::pathToQString(chosen.string()));
    switch (setup::LevelOf(chosen)) {
    case setup::Level::Improper: {
        // The flag is set only for the setFolderListPath call below, so any code that reads it
        // during that move sees the page moving the list, not the operator.
        plat::MsgBox(std::string(setup::kImproperDirectory), plat::vbOKOnly + plat::vbCritical);
        // Back where the page starts the list: the FWD's folder, else the calibration root.
        const setup::ImproperReturn back = setup::ReturnFromImproperFolder(s, choosingFolder_);
        if (back.unitFolderSet) showFoldersSet();
        // With no folder to return to, the list stays on the improper folder after the message.
        if (!back.list) return;
        const FlagScope choosing(choosingFolder_);
        setFolderListPath(*back.list);
        return;
    }
    case setup::Level::Owner: showFolderNames(setup::TakeOwnerFolder(s, chosen)); break;
    case setup::Level::FWD: {
        const setup::FolderNames names = setup::TakeFWDFolder(s, chosen);
        // A FWD folder also names the context's clone; value_or gives an empty name when no unit
        // folder came back.
        page_.context().clone.SetFWDName(names.unit.value_or(""));
        showFolderNames(names);
        break;
    }
    // Other levels change no box and skip the focus move below; only Owner and FWD reach it.
    case setup::Level::Other: return;
    }
    if (fraFWDDataBase_->isVisible()) focusIfShown(txtCalibrationFolder_);
}

void FWDInfoFrame::cmdNewOwner_Click() {
    // The list is enabled before the question, so it stays usable whether or not a folder is made.
    DirFWDOwner_->setEnabled(true);
    const auto answer = plat::seams().inputBox->ask(setup::NewOwnerQuestion());
    const setup::NewFolder made = setup::MakeOwnerFolder(state(), answer);
    // Any outcome other than Created shows the maker's message and title, and the list stays where
    // it was.
    if (made.made != setup::Made::Created) {
        plat::MsgBox(made.message, plat::vbOKOnly, made.title);
        return;
    }
    setFolderListPath(made.folder);
}

void FWDInfoFrame::cmdNewFWD_Click() {
    calibdata::CalibState& s = state();
    DirFWDOwner_->setEnabled(true);
    // When NeedsOwner returns a message, the question is never asked and no folder is made.
    if (auto none = setup::NeedsOwner(s)) {
        plat::MsgBox(none->message, plat::vbOKOnly, none->title);
        return;
    }
    const auto answer = plat::seams().inputBox->ask(setup::NewFWDQuestion(textOf(txtFWDModel_), textOf(txtFWDSerial_)));
    const setup::NewFolder made = setup::MakeFWDFolder(s, answer);
    if (made.made != setup::Made::Created) {
        plat::MsgBox(made.message, plat::vbOKOnly, made.title);
        return;
    }
    setFolderListPath(made.folder);
    // The new folder becomes the FWD's folder only if the operator answers OK and the prompt
    // allows it. The page check runs again in either case.
    const setup::NewFWDPrompt prompt = setup::NewFWDFolderPrompt(made.folder);
    if (plat::MsgBox(prompt.text, prompt.buttons) == plat::vbOK && prompt.okTakesFolder)
        showFolderNames(setup::TakeFWDFolder(s, made.folder));
    CheckFWDData();
}

// The selection is moved to the row's first column under a blocker, so the move does not re-enter
// this handler. A row with no item in that column leaves the owner box unchanged.
void FWDInfoFrame::msfgOwner_EnterCell() {
    const int row = msfgOwner_->currentRow();
    if (row < 0) return;
    {
        const QSignalBlocker block(msfgOwner_);
        msfgOwner_->setCurrentCell(row, 0);
    }
    if (const QTableWidgetItem* item = msfgOwner_->item(row, 0)) txtFWDOwner_->setText(item->text());
}

void FWDInfoFrame::LoadHistoryGrids() {
    // Both grids are emptied first, so after a failed read they show nothing rather than an older
    // table.
    for (QTableWidget* g : {msfgOwner_, msfgFWDUnit_}) {
        const QSignalBlocker block(g);
        g->clear();
        g->setRowCount(0);
        g->setColumnCount(0);
    }
    // The problem label is hidden before the read and is shown again only when the read reports a
    // problem.
    lblHistoryDatabase_->setVisible(false);
    const setup::HistoryGrids history = setup::ReadHistoryGrids(state());
    if (history.problem) {
        // The file's name and the cause under the grids; its whole path where the pointer rests.
        lblHistoryDatabase_->setText(plat::displayToQString(*history.problem));
        lblHistoryDatabase_->setToolTip(plat::displayToQString(history.problemFile));
        lblHistoryDatabase_->setVisible(true);
        return;
    }
    fillTable(msfgOwner_, history.owners);
    fillTable(msfgFWDUnit_, history.units);
}

}  // namespace setup
