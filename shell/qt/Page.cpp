/*
 * Implements the page. The constructor fixes the design size and default font, and controls are
 * placed in twips and tagged for the layout. load runs Form_Load once, before the layout records
 * the controls' places. Enter and Tab are kept among the page's own controls, and bringToFront
 * goes through the host.
 */
#include "shell/qt/Page.h"

#include "shell/qt/PageHost.h"
#include "shell/qt/ctrlHeader.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>

namespace shell {

Page::Page(ShellContext& ctx, const QString& name, int designWidth, int designHeight, QWidget* parent)
    : QWidget(parent), ctx_(ctx), designTwips_(designWidth, designHeight), container_(this) {
    setObjectName(name);
    defaultFont_ = QFont(QStringLiteral("Arial"));
    defaultFont_.setPointSizeF(8.25);
    resize(designSizePixels());
}

Page::~Page() = default;

QSize Page::designSizePixels() const {
    return {twipsToPixels(designTwips_.width()), twipsToPixels(designTwips_.height())};
}

ctrlHeader* Page::addHeader(const std::string& pageTitle) {
    // The header is created once; a later call only changes its title.
    if (!header_) {
        header_ = new ctrlHeader(ctx_, this);
        placeTwips(header_, 0, 0, designTwips_.width(), ctrlHeader::kDesignHeight);
        setTag(header_, "TLRD");
    }
    header_->setPageTitle(pageTitle);
    return header_;
}

void Page::initControl(QWidget* w, const char* name, int left, int top, int width, int height, const char* tag) {
    w->setObjectName(QString::fromLatin1(name));
    w->setFont(defaultFont_);
    placeTwips(w, left, top, width, height);
    setTag(w, tag ? tag : "");
    // A frame paints its whole area: one shown over other controls hides them, as a frame
    // does, instead of letting their captions show through its own.
    if (qobject_cast<QGroupBox*>(w)) w->setAutoFillBackground(true);
}

void Page::load() {
    if (loaded_) return;
    // SetLayout takes the present size as the reference, so the page is put back to its design
    // size before Form_Load and before the places are recorded.
    resize(designSizePixels());
    Form_Load();
    layout_.SetLayout(container_);
    loaded_ = true;
}

void Page::setDefaultButton(QPushButton* button) {
    if (defaultButton_ == button) return;
    // The old button loses its default flag, so at most one button of the page is drawn as the
    // default.
    if (defaultButton_) defaultButton_->setDefault(false);
    defaultButton_ = button;
    if (button) button->setDefault(true);
}

// A step that failed counts as not done: the window stays open, and the next close of the
// window runs it again.
void Page::unload() {
    if (unloaded_) return;
    Form_Unload();
    unloaded_ = true;
}

void Page::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        QWidget::keyPressEvent(event);
        return;
    }
    // A button counts only when it is inside this page, shown and enabled, so Enter never presses
    // a control of a hidden page.
    auto usable = [this](QAbstractButton* b) { return b && isAncestorOf(b) && b->isVisible() && b->isEnabled(); };
    auto* focused = qobject_cast<QAbstractButton*>(window()->focusWidget());
    if (usable(focused)) {
        focused->click();
        return;
    }
    if (usable(defaultButton_)) {
        defaultButton_->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Page::bringToFront() {
    if (host_) host_->bringToFront(this);
}

bool Page::isFront() const { return host_ && host_->frontPage() == this; }

void Page::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Every resize moves the controls proportionally from the places recorded at load.
    layout_.RedrawLayout();
}

}  // namespace shell

namespace shell {

namespace {
bool takesTab(const QWidget* page, const QWidget* w) {
    return page->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(page) &&
           !w->focusProxy();
}
}  // namespace

bool Page::focusNextPrevChild(bool next) {
    // A page being hidden hands the focus on to whatever is shown.
    if (isHidden()) return QWidget::focusNextPrevChild(next);
    QWidget* start = window()->focusWidget();
    if (!start || !isAncestorOf(start)) return QWidget::focusNextPrevChild(next);
    // Walks the focus chain from the focused control in the chosen direction until it comes round
    // to that control again. Widgets that are not Tab stops of this page are passed over, so the
    // focus never leaves the page.
    for (QWidget* w = next ? start->nextInFocusChain() : start->previousInFocusChain(); w && w != start;
         w = next ? w->nextInFocusChain() : w->previousInFocusChain()) {
        if (takesTab(this, w)) {
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return true;  // the only control of the page keeps the focus
}

void Page::takeFocus() {
    QWidget* current = window()->focusWidget();
    if (current && isAncestorOf(current)) return;
    // The first Tab stop in the page's chain takes the focus; when there is none, the focus stays
    // where it is.
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain())
        if (takesTab(this, w)) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
}

}  // namespace shell
