#include "shell/qt/ctrlHeader.h"

#include "shell/qt/ExceptionBarrier.h"

#include "shell/qt/CommandButton.h"
#include "shell/qt/ApplyLook.h"

#include "platform/qt/Colors.h"
#include "platform/qt/QtText.h"
#include "shell/Header.h"

#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <cmath>

namespace shell {

namespace {

template <class W>
W* make(QWidget* parent, const char* name, const char* text, int l, int t, int w, int h, const QFont& font,
        const char* tag) {
    auto* c = new W(QString::fromLatin1(text), parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setFont(font);
    placeTwips(c, l, t, w, h);
    setTag(c, tag);
    return c;
}

std::int16_t toInt16Twips(int pixels) {
    const long v = std::lround(pixelsToTwips(pixels));
    return std::int16_t(std::clamp<long>(v, INT16_MIN, INT16_MAX));
}

}  // namespace

ctrlHeader::ctrlHeader(ShellContext& ctx, QWidget* parent)
    : UserControl(kDesignWidth, kDesignHeight, parent), ctx_(ctx) {
    setObjectName(QStringLiteral("ctrlHeader"));
    plat::setBackColor(this, calibdata::pages::ColourWindowBackground);

    // The three labels on the left keep to the left edge; their tops follow the band's height
    // as their heights and fonts do, so that in a taller band they stay one under the other
    // instead of growing into each other.
    lblBoardName_ = make<QLabel>(this, "lblBoardName", "DAQ Board", 0, 0, 2400, 240, designFont("Arial", 9.75), "LXYWDC");
    lblFWDOwner_ = make<QLabel>(this, "lblFWDOwner", "FWD Owner", 0, 315, 1065, 240, designFont("Arial", 9.75), "LXYWDC");
    lblFWDName_ = make<QLabel>(this, "lblFWDName", "FWD Name", 0, 645, 1020, 240, designFont("Arial", 9.75), "LXYWDC");
    lblPageTitle_ = make<QLabel>(this, "lblPageTitle", "Page Title Goes Here", 3480, 0, 6840, 495,
                                 designFont("Arial", 15.75, true), kTag);
    lblProcedureName_ = make<QLabel>(this, "lblProcedureName", "Procedure Name", 3600, 600, 6840, 375,
                                     designFont("Arial", 12, true), kTag);
    cmdMainMenu_ = make<CommandButton>(this, "cmdMainMenu", "&Main Menu", 10440, 120, 1335, 375, designFont("Arial", 12), kTag);
    // The names come from files and the operator: shown as they are, never as markup.
    for (QLabel* l : {lblBoardName_, lblFWDOwner_, lblFWDName_, lblPageTitle_, lblProcedureName_}) {
        plat::setBackColor(l, calibdata::pages::ColourWindowBackground);
        l->setTextFormat(Qt::PlainText);
    }
    lblPageTitle_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblProcedureName_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblFWDOwner_->hide();
    lblFWDName_->hide();
    connect(cmdMainMenu_, &QPushButton::clicked, this, Guarded(this, &ctrlHeader::cmdMainMenu_Click));

    ctx_.clone.RegisterHeader(this);
    // The design caption is only a stand-in: a header shows the procedure named, or nothing.
    lblProcedureName_->setText(plat::toQString(ctx_.clone.GetProcedureName()));
    // The band records its design geometry at once, so that the page can place it at any
    // width before it is first shown.
    SetLayout();
}

ctrlHeader::~ctrlHeader() { ctx_.clone.UnregisterHeader(this); }

std::int16_t ctrlHeader::Height() const { return toInt16Twips(height()); }
std::int16_t ctrlHeader::Width() const { return toInt16Twips(width()); }

std::string ctrlHeader::BoardName() const { return ctx_.clone.GetBoardName(); }
std::string ctrlHeader::FWDOwnerName() const { return ctx_.clone.GetFWDOwnerName(); }
std::string ctrlHeader::FWDNameCtrl() const { return ctx_.clone.GetFWDName(); }
std::string ctrlHeader::ProcedureName() const { return ctx_.clone.GetProcedureName(); }

// Each write goes through Clone only when the value changes (Clone then writes it into
// every header, this one included, where it compares equal and does not go round again);
// the written header always refreshes its label from the stored value.
void ctrlHeader::setBoardName(const std::string& text) {
    if (text != ctx_.clone.GetBoardName()) ctx_.clone.SetBoardName(text);
    refreshBoardLabel();
}

void ctrlHeader::setFWDOwnerName(const std::string& text) {
    if (text != ctx_.clone.GetFWDOwnerName()) ctx_.clone.SetFWDOwnerName(text);
    refreshOwnerLabel();
}

void ctrlHeader::setFWDNameCtrl(const std::string& text) {
    if (text != ctx_.clone.GetFWDName()) ctx_.clone.SetFWDName(text);
    refreshNameLabel();
}

void ctrlHeader::setProcedureName(const std::string& text) {
    if (text != ctx_.clone.GetProcedureName()) ctx_.clone.SetProcedureName(text);
    lblProcedureName_->setText(plat::toQString(ctx_.clone.GetProcedureName()));
}

void ctrlHeader::setPageTitle(const std::string& text) {
    pageTitle_ = text;
    lblPageTitle_->setText(plat::toQString(text));
}

void ctrlHeader::refreshBoardLabel() {
    applyLook(lblBoardName_, BoardLabelLook(ctx_.clone.GetBoardName(), ctx_.state.ReviewMode,
                                            ctx_.state.FieldRelativeMode));
    fitToText(lblBoardName_);
}

void ctrlHeader::refreshOwnerLabel() {
    applyLook(lblFWDOwner_, FWDOwnerLabelLook(ctx_.clone.GetFWDOwnerName(), ctx_.clone.GetBoardName()));
    fitToText(lblFWDOwner_);
}

void ctrlHeader::refreshNameLabel() {
    applyLook(lblFWDName_, FWDNameLabelLook(ctx_.clone.GetFWDName(), ctx_.clone.GetBoardName()));
    fitToText(lblFWDName_);
}

// The three labels on the left are as wide as their text.
void ctrlHeader::fitToText(QLabel* label) { FitLabelToText(label); }

void ctrlHeader::cmdMainMenu_Click() { MainMenuButtonClick(ctx_); }

void ctrlHeader::afterRedraw() {
    for (QLabel* l : {lblBoardName_, lblFWDOwner_, lblFWDName_}) fitToText(l);
}

}  // namespace shell
