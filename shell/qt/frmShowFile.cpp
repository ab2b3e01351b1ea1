/*
 * Builds and drives the important message page. The constructor lays out a read-only message box,
 * a read-only rich-text box and the Next and Main Menu buttons, and wires each button's click
 * through Guarded. ShowFile sets the header title, puts the message in the plain box and loads the
 * file into the rich-text box; when loading fails, it writes the failure there instead. Next
 * resumes the procedure held in the state's CurrentProcedure. Main Menu brings the main menu page
 * forward and clears the clone's procedure name.
 */
#include "shell/qt/frmShowFile.h"

#include "shell/qt/ExceptionBarrier.h"

#include "calibdata/Dispatcher.h"
#include "platform/LineEnd.h"
#include "platform/qt/QtText.h"
#include "platform/qt/RtfTextDocument.h"
#include "shell/qt/ctrlHeader.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

namespace shell {

frmShowFile::frmShowFile(ShellContext& ctx, QWidget* parent)
    : PageOf(ctx, QStringLiteral("frmShowFile"), kDesignWidth, kDesignHeight, parent) {
    setWindowTitle(QStringLiteral("Template"));
    addHeader("Important Message");
    // Positions and sizes are given in the same units as kDesignWidth and kDesignHeight (12000 by
    // 8400), which PageOf receives above.
    txtMessage_ = addControl<QPlainTextEdit>("txtMessage", 360, 1200, 11280, 975, kTag);
    txtMessage_->setFont(designFont("Arial", 12));
    // Both boxes stay empty until a message and a file are shown: the names they carry in
    // the form's design are no text for an operator.
    txtMessage_->setReadOnly(true);
    rtbMessage_ = addControl<QTextEdit>("rtbMessage", 360, 2280, 11280, 5055, kTag);
    rtbMessage_->setReadOnly(true);
    cmdNext_ = addControl<QPushButton>("cmdNext", 8040, 7560, 1695, 615, kTag, nullptr, QStringLiteral("&Next"));
    cmdNext_->setFont(designFont("Arial", 12));
    cmdMainMenu_ = addControl<QPushButton>("cmdMainMenu", 9945, 7560, 1695, 615, kTag, nullptr,
                                           QStringLiteral("&Main Menu"));
    cmdMainMenu_->setFont(designFont("Arial", 12));
    connect(cmdNext_, &QPushButton::clicked, this, Guarded(this, &frmShowFile::cmdNext_Click));
    connect(cmdMainMenu_, &QPushButton::clicked, this, Guarded(this, &frmShowFile::cmdMainMenu_Click));
}

frmShowFile::~frmShowFile() = default;

// The fixed title shown on load is replaced by the caller's title as soon as ShowFile runs.
void frmShowFile::Form_Load() { header()->setPageTitle("Important Message"); }

void frmShowFile::ShowFile(const std::string& filePath, const std::string& title, const std::string& message) {
    header()->setPageTitle(title);
    txtMessage_->setPlainText(plat::displayLinesToQString(message));
    std::string error;
    // loadRtfFile reports failure by returning false and filling error; on success the rich-text
    // document holds the file's contents.
    if (!plat::loadRtfFile(*rtbMessage_->document(), std::filesystem::path(filePath), &error)) {
        // kCrLf puts the reason on its own line under the path, and displayLinesToQString turns
        // that line end into one the box shows.
        const std::string text = "Error in retrieving file " + filePath + plat::kCrLf + error;
        rtbMessage_->setPlainText(plat::displayLinesToQString(text));
    }
}

void frmShowFile::cmdMainMenu_Click() {
    // With no main menu page registered nothing is brought forward, but the procedure name is
    // still cleared.
    if (auto* menu = context().pages.mainMenu) menu->BringToFront();
    context().clone.SetProcedureName("");
}

void frmShowFile::cmdNext_Click() {
    // The procedure to resume is read from the shared state at click time, so it is whatever the
    // last procedure step stored there.
    const std::int32_t procedure = state().CurrentProcedure;
    ResumeProcedure(state(), context().pages, procedure);
}

}  // namespace shell
