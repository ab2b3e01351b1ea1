#pragma once
// A page of the programs: a widget of a fixed design size (in twips) whose controls are
// placed at absolute design positions and follow its size through the proportional
// layout. A page may carry the shared header band. Pages live in a PageHost, which sizes
// them, knows which one is in front and tells a page when it comes to the front.
//
// A new page derives from Page (or PageOf<Role> when it also implements its role of
// calibdata/PageServices.h), creates its controls in its constructor with addControl and
// the layout letters of each, and puts its load-time work in Form_Load. It connects its
// handlers through Guarded() (shell/qt/ExceptionBarrier.h), so that no exception leaves one.
// The meta-object compiler does not read the C++20 library headers these bring in.
#ifndef Q_MOC_RUN
#include "calibdata/PageServices.h"
#include "shell/RSLayout.h"
#include "shell/ShellContext.h"
#include "shell/qt/QtLayout.h"
#endif
#include "shell/qt/CommandButton.h"

#include <QFont>
#include <QWidget>
#include <string>
#include <string_view>
#include <type_traits>

namespace shell {

class ctrlHeader;
class PageHost;

// The name of item `index` of a control array: "Label2" and 4 give "Label2_4". Every
// control of an array is created and looked up under such a name.
inline std::string ArrayControlName(std::string_view name, int index) {
    return std::string(name) + "_" + std::to_string(index);
}

class Page : public QWidget {
    Q_OBJECT
public:
    // name: the page's objectName ("frmSetup"); design size in twips.
    Page(ShellContext& ctx, const QString& name, int designWidth, int designHeight, QWidget* parent = nullptr);
    ~Page() override;

    ShellContext& context() const { return ctx_; }
    calibdata::CalibState& state() const { return ctx_.state; }
    QSize designSizeTwips() const { return designTwips_; }
    QSize designSizePixels() const;

    // The header band, placed across the top and tagged "TLRD"; nullptr without one.
    ctrlHeader* header() const { return header_; }
    ctrlHeader* addHeader(const std::string& pageTitle);

    // Creates a control at a design position and size (twips) with its layout letters and
    // font (the page's default font when none is given). container: a frame of the page,
    // or the page itself when nullptr. A QPushButton is made a CommandButton, whose caption
    // goes on to a further line when it is wider than the button. A label keeps its caption
    // on one line (or on the lines its text breaks into); a page sets word wrap on the
    // labels its design wraps.
    template <class W, class... Args>
    W* addControl(const char* name, int left, int top, int width, int height, const char* tag,
                  QWidget* container = nullptr, Args&&... args) {
        W* w = nullptr;
        if constexpr (std::is_same_v<W, QPushButton>)
            w = new CommandButton(std::forward<Args>(args)..., container ? container : this);
        else
            w = new W(std::forward<Args>(args)..., container ? container : this);
        initControl(w, name, left, top, width, height, tag);
        return w;
    }
    void setDefaultFont(const QFont& font) { defaultFont_ = font; }

    clsRSLayout& layout() { return layout_; }
    // Takes the controls' present places and the page's present size as the reference.
    void SetLayout() { layout_.SetLayout(container_); }
    void RedrawLayout() { layout_.RedrawLayout(); }

    // The button that Enter presses when the focus is on no other button of the page
    // (nullptr: none). Setting one takes the default from the one before.
    void setDefaultButton(QPushButton* button);
    QPushButton* defaultButton() const { return defaultButton_; }

    // The page's unload step: runs when the main window closes its pages, once it has
    // worked (a step that threw runs again at the next close).
    void unload();

    PageHost* host() const { return host_; }
    bool isLoaded() const { return loaded_; }
    // Brings this page to the front of its host.
    void bringToFront();
    bool isFront() const;

protected:
    // Runs once, when the host loads the page, at the page's design size; the layout
    // records the controls' places right after it.
    virtual void Form_Load() {}
    // Runs each time the page becomes the front page.
    virtual void Form_Activate() {}
    // Runs each time the page leaves the front, before the page that takes its place is
    // activated.
    virtual void Form_Deactivate() {}
    // Runs when the main window closes with its pages (the program ends).
    virtual void Form_Unload() {}

    // Enter and Return press the focused button, else the default button.
    void keyPressEvent(QKeyEvent* event) override;

    void resizeEvent(QResizeEvent* event) override;
    // Tab and Backtab stay among the controls of this page: the pages behind it are not
    // reachable from the keyboard.
    bool focusNextPrevChild(bool next) override;

private:
    friend class PageHost;
    void initControl(QWidget* w, const char* name, int left, int top, int width, int height, const char* tag);
    void load();
    void activate() { Form_Activate(); }
    void deactivate() { Form_Deactivate(); }
    // Gives the keyboard focus to the page's first control when it is elsewhere.
    void takeFocus();

    ShellContext& ctx_;
    QSize designTwips_;
    QFont defaultFont_;
    clsRSLayout layout_;
    WidgetLayoutContainer container_;
    ctrlHeader* header_ = nullptr;
    PageHost* host_ = nullptr;
    QPushButton* defaultButton_ = nullptr;
    bool loaded_ = false;
    bool unloaded_ = false;
};

// A page that also plays its role of calibdata/PageServices.h (pages::SetupPage, ...):
// bringing it to the front is already done.
template <class Role>
class PageOf : public Page, public Role {
public:
    using Page::Page;
    void BringToFront() override { bringToFront(); }
};

}  // namespace shell
