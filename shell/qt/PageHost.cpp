#include "shell/qt/PageHost.h"

#include "shell/qt/Page.h"

#include <QResizeEvent>
#include <algorithm>
#include <utility>

namespace shell {

PageHost::PageHost(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("PageHost")); }

// The pages go with the host; they need not tell a host that is itself going.
PageHost::~PageHost() {
    for (Page* p : pages_) {
        disconnect(p, nullptr, this, nullptr);
        p->host_ = nullptr;
    }
}

void PageHost::addPage(Page* page) {
    if (!page || std::find(pages_.begin(), pages_.end(), page) != pages_.end()) return;
    page->setParent(this);
    page->host_ = this;
    page->load();
    pages_.push_back(page);
    connect(page, &QObject::destroyed, this, &PageHost::forget);
    page->setGeometry(0, 0, width(), height());
    // A new page waits behind the front page until it is brought forward itself.
    if (!front_) page->show();
}

Page* PageHost::page(const QString& name) const {
    for (Page* p : pages_)
        if (p->objectName() == name) return p;
    return nullptr;
}

// Only the front page is shown: the pages behind it would otherwise share its keyboard
// mnemonics ("&Main Menu" is on every header), and an ambiguous mnemonic only moves the
// focus instead of pressing the button. The focus moves first, so that hiding the page
// it was on does not send it anywhere else.
//
// A page's Form_Activate may bring another page forward. That page's activation then waits
// until the running one has returned, so activations never nest; a page that is no longer
// in front when its turn comes is not activated, and frontPageChanged names only the page
// that is in front once the activations are done.
//
// The page that leaves the front is deactivated first. Should its deactivation bring yet
// another page forward, that page is the front page and the one asked for here is not
// activated.
void PageHost::bringToFront(Page* page) {
    if (!page || page->host_ != this) return;
    Page* const previous = front_;
    page->show();
    page->raise();
    const bool changed = front_ != page;
    front_ = page;
    if (changed) page->takeFocus();
    for (Page* p : pages_)
        if (p != page && !p->isHidden()) p->hide();
    if (!changed) return;
    if (previous) {
        previous->deactivate();
        if (front_ != page) return;
    }
    pendingActivation_ = page;
    if (activating_) return;

    struct Running {
        PageHost& host;
        explicit Running(PageHost& h) : host(h) { host.activating_ = true; }
        ~Running() {
            host.activating_ = false;
            host.pendingActivation_ = nullptr;
        }
    } running(*this);
    Page* activated = nullptr;
    while (Page* next = std::exchange(pendingActivation_, nullptr)) {
        if (next != front_) continue;
        next->activate();
        activated = next;
    }
    if (activated && activated == front_) emit frontPageChanged(activated);
}

bool PageHost::bringToFront(const QString& name) {
    Page* p = page(name);
    if (!p) return false;
    bringToFront(p);
    return true;
}

QString PageHost::frontPageName() const { return front_ ? front_->objectName() : QString(); }

void PageHost::UnloadPages() {
    for (Page* p : pages_) p->unload();
}

void PageHost::ResizeForms() {
    for (Page* p : pages_) p->setGeometry(0, 0, width(), height());
}

void PageHost::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ResizeForms();
}

// A page being destroyed is only a QObject by now: compare addresses as QObjects.
void PageHost::forget(QObject* page) {
    pages_.erase(std::remove_if(pages_.begin(), pages_.end(),
                                [page](Page* p) { return static_cast<QObject*>(p) == page; }),
                 pages_.end());
    if (front_ && static_cast<QObject*>(front_) == page) front_ = nullptr;
    if (pendingActivation_ && static_cast<QObject*>(pendingActivation_) == page) pendingActivation_ = nullptr;
}

}  // namespace shell
