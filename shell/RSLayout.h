#pragma once
// Proportional layout of a page: every control whose tag carries layout letters follows
// the page's size (anchored to an edge, stretched between two, or scaled with the page),
// and its font can follow the control's own size. The engine is free of any toolkit: it
// works on the small interfaces below, which a toolkit adapter implements
// (shell/qt/QtLayout.h for Qt widgets).
//
// Units are the page's own coordinate units (twips in the programs). A property that a
// control does not have or does not accept is reported by throwing (LayoutUnsupported or
// any std::exception): recording then leaves the control out, and a redraw skips that
// one step and goes on.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

class LayoutUnsupported : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One control as the layout sees it. Left and Top are relative to the control's own
// container; all values in the page's units.
class LayoutControl {
public:
    virtual ~LayoutControl() = default;
    virtual std::string tag() const = 0;
    virtual double left() const = 0;
    virtual double top() const = 0;
    virtual double width() const = 0;
    virtual double height() const = 0;
    virtual double fontSize() const = 0;  // points
    virtual void setLeft(double v) = 0;
    virtual void setTop(double v) = 0;
    virtual void setWidth(double v) = 0;
    virtual void setHeight(double v) = 0;
    virtual void setFontSize(double points) = 0;
};

// The page or user control whose controls are laid out: its outer size and every control
// it holds (controls inside frames included), in the page's order.
class LayoutContainer {
public:
    virtual ~LayoutContainer() = default;
    virtual double width() const = 0;
    virtual double height() const = 0;
    virtual std::vector<std::shared_ptr<LayoutControl>> controls() = 0;
};

// The layout letters of most controls of the pages: X and Y scale the left and top with the
// page, W and D the width and height, C the font.
inline constexpr const char* kTag = "WCXYD";

// Layout flags of a tag.
enum LayoutFlag : std::uint16_t {
    rsLeft = 1, rsRight = 2, rsTop = 4, rsBottom = 8,
    rsScaleX = 16, rsScaleY = 32, rsScaleWidth = 64, rsScaleHeight = 128, rsScaleFont = 256,
};

// What was recorded of one control.
struct clsRSControl {
    std::int32_t SavedLeft = 0;
    std::int32_t RightGap = 0;
    std::int32_t SavedTop = 0;
    std::int32_t BottomGap = 0;
    std::int32_t SavedWidth = 0;
    std::int32_t SavedHeight = 0;
    std::int16_t SavedFontSize = 0;
    std::uint16_t LayoutFlags = 0;
    std::shared_ptr<LayoutControl> Target;
};

class clsRSLayout {
public:
    // Records the page's size and its tagged controls, forgetting any earlier record.
    // The container must outlive this object or the next SetLayout.
    void SetLayout(LayoutContainer& page);
    // Re-places every recorded control for the page's current size.
    void RedrawLayout();

    static std::uint16_t ParseLayoutTag(std::string_view tag);
    static std::int32_t NonNegative(std::int32_t v) { return v < 0 ? 0 : v; }

    const std::vector<clsRSControl>& RecordedControls() const { return recorded_; }
    std::int32_t RecordedWidth() const { return recordedWidth_; }
    std::int32_t RecordedHeight() const { return recordedHeight_; }

private:
    void AddLayoutControl(const std::shared_ptr<LayoutControl>& control, std::uint16_t flags);

    LayoutContainer* page_ = nullptr;
    std::vector<clsRSControl> recorded_;
    std::int32_t recordedWidth_ = 0;
    std::int32_t recordedHeight_ = 0;
};

// Whole-number rounding as the layout uses it: to the nearest, halves to the even neighbour;
// throws LayoutUnsupported for a value that is not finite or does not fit 32 bits.
std::int32_t RoundToInt32(double v);

}  // namespace shell
