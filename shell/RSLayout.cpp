/*
 * Records each tagged control's position, size, edge gaps and font size against the page's size,
 * then recomputes them whenever the page is redrawn at another size. SetLayout reads the page and
 * its controls, turns each tag into flags with ParseLayoutTag and hands every flagged control to
 * AddLayoutControl, which stores whole numbers rounded by RoundToInt32. RedrawLayout walks the
 * record in page order and, for each control, sets the horizontal values, then the vertical ones,
 * then the font last, because the font step reads the width and height that the earlier steps
 * left. Every set runs inside step, so a control that refuses one property loses only that step.
 */
#include "shell/RSLayout.h"

#include <cfenv>
#include <cmath>
#include <limits>
#include <optional>

namespace shell {

// Non-finite input is refused before rounding because converting NaN or infinity to an integer is
// undefined. The range check is made on the rounded value, so 2147483647.4 becomes 2147483647 and
// passes, while 2147483647.6 rounds up to 2147483648 and throws.
std::int32_t RoundToInt32(double v) {
    if (!std::isfinite(v)) throw LayoutUnsupported("not a finite number");
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    const double r = std::nearbyint(v);
    if (r < std::numeric_limits<std::int32_t>::min() || r > std::numeric_limits<std::int32_t>::max())
        throw LayoutUnsupported("value out of range");
    return static_cast<std::int32_t>(r);
}

namespace {

// Callers do their sums in 64 bits, so a page width minus two gaps cannot overflow before this
// check narrows the result.
std::int32_t checked32(std::int64_t v) {
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
        throw LayoutUnsupported("value out of range");
    return static_cast<std::int32_t>(v);
}

// A zero divisor is refused explicitly, and the finiteness test still catches an infinite or NaN
// quotient.
double ratio(double value, std::int32_t recorded) {
    if (recorded == 0) throw LayoutUnsupported("recorded size is 0");
    const double r = value / recorded;
    if (!std::isfinite(r)) throw LayoutUnsupported("not a finite number");
    return r;
}

// saved × now / recorded, in that order.
double scaled(std::int32_t saved, std::int32_t now, std::int32_t recorded) {
    // Multiplying before dividing keeps the fraction: saved 100, now 1500 and recorded 1000 give
    // 150.0, which is passed to the setter unrounded.
    if (recorded == 0) throw LayoutUnsupported("recorded size is 0");
    return double(saved) * now / recorded;
}

// Runs one step of a redraw; a step the control cannot take is skipped.
template <class F>
void step(F&& f) {
    // Only exceptions derived from std::exception are swallowed, LayoutUnsupported from the
    // helpers included; any other exception still leaves the redraw.
    try {
        f();
    } catch (const std::exception&) {
    }
}

}  // namespace

// Letters apply from left to right and unknown characters are ignored, so repeated letters are
// harmless. N clears everything before it: "XN" gives 0 while "NX" gives rsScaleX. The usual kTag
// "WCXYD" gives 64|256|16|32|128 = 496.
std::uint16_t clsRSLayout::ParseLayoutTag(std::string_view tag) {
    std::uint16_t flags = 0;
    for (char c : tag) {
        switch (c) {
        case 'L': flags |= rsLeft; break;
        case 'R': flags |= rsRight; break;
        case 'T': flags |= rsTop; break;
        case 'B': flags |= rsBottom; break;
        case 'H': flags |= rsLeft | rsRight; break;
        case 'V': flags |= rsTop | rsBottom; break;
        case 'F': flags |= rsLeft | rsRight | rsTop | rsBottom; break;
        case 'X': flags |= rsScaleX; break;
        case 'Y': flags |= rsScaleY; break;
        case 'W': flags |= rsScaleWidth; break;
        case 'D': flags |= rsScaleHeight; break;
        case 'C': flags |= rsScaleFont; break;
        case 'N': flags = 0; break;
        default: break;
        }
    }
    return flags;
}

// The page size is read and rounded before any member changes, so a page whose size cannot be read
// or rounded throws and leaves the earlier record intact. Null entries are skipped, and so are
// controls whose flags come to 0.
void clsRSLayout::SetLayout(LayoutContainer& page) {
    const std::int32_t w = RoundToInt32(page.width());
    const std::int32_t h = RoundToInt32(page.height());
    auto controls = page.controls();
    page_ = &page;
    recordedWidth_ = w;
    recordedHeight_ = h;
    recorded_.clear();
    for (const auto& control : controls) {
        if (!control) continue;
        const std::uint16_t flags = ParseLayoutTag(control->tag());
        if (flags != 0) AddLayoutControl(control, flags);
    }
}

// The record is pushed only after every position read succeeds. Because the gaps use the unrounded
// reads, left 10.4, width 20.4 and page 100 give a right gap of 69 (from 69.2), not the 70 that
// the rounded left and width would suggest.
void clsRSLayout::AddLayoutControl(const std::shared_ptr<LayoutControl>& control, std::uint16_t flags) {
    clsRSControl rec;
    rec.LayoutFlags = flags;
    rec.Target = control;
    try {
        const double left = control->left();
        const double top = control->top();
        const double width = control->width();
        const double height = control->height();
        // The gaps are worked out from the values as read and rounded once, like every field.
        const double pageWidth = page_->width();
        const double pageHeight = page_->height();
        rec.SavedLeft = RoundToInt32(left);
        rec.SavedTop = RoundToInt32(top);
        rec.SavedWidth = RoundToInt32(width);
        rec.SavedHeight = RoundToInt32(height);
        rec.RightGap = RoundToInt32(pageWidth - (left + width));
        rec.BottomGap = RoundToInt32(pageHeight - (top + height));
    } catch (const std::exception&) {
        return;  // a control without a position and size (a line) is left out
    }
    try {
        // A font size outside the 16-bit range is stored as 0, the same as for a control that
        // shows no text.
        const std::int32_t size = RoundToInt32(control->fontSize());
        rec.SavedFontSize = (size < std::numeric_limits<std::int16_t>::min() ||
                             size > std::numeric_limits<std::int16_t>::max())
                                ? 0
                                : static_cast<std::int16_t>(size);
    } catch (const std::exception&) {
        rec.SavedFontSize = 0;  // a control that shows no text
    }
    recorded_.push_back(std::move(rec));
}

void clsRSLayout::RedrawLayout() {
    // Without a record or a page, nothing is done. If the page's current size cannot be read, the
    // redraw ends before any control changes.
    if (recorded_.empty() || !page_) return;
    std::int32_t NW = 0, NH = 0;
    try {
        NW = RoundToInt32(page_->width());
        NH = RoundToInt32(page_->height());
    } catch (const std::exception&) {
        return;
    }
    for (const clsRSControl& r : recorded_) {
        LayoutControl& ctl = *r.Target;
        const std::uint16_t f = r.LayoutFlags;

        // Horizontal position.
        step([&] {
            // A left anchor restores the saved left and wins over rsScaleX; with neither flag, the
            // left is not touched.
            if (f & rsLeft)
                ctl.setLeft(r.SavedLeft);
            else if (f & rsScaleX)
                ctl.setLeft(scaled(r.SavedLeft, NW, recordedWidth_));
        });
        // Horizontal size; a right anchor then overrides the scaled position.
        if ((f & rsLeft) && (f & rsRight)) {
            // Anchored on both sides, the width is the new page width less the saved left and
            // right gap, and rsScaleWidth is ignored. For example, left 100 and gap 600 on a page
            // now 1500 wide give a width of 800; a negative result is clamped to 0.
            step([&] {
                ctl.setWidth(NonNegative(checked32(std::int64_t{NW} - r.SavedLeft - r.RightGap)));
            });
        } else {
            if (f & rsScaleWidth)
                step([&] { ctl.setWidth(scaled(r.SavedWidth, NW, recordedWidth_)); });
            // This runs after the width step so the position uses the width just set: a page width
            // of 1500, a gap of 600 and a width of 300 put the left at 600.
            if (f & rsRight)
                step([&] {
                    ctl.setLeft(NonNegative(RoundToInt32(double(NW) - r.RightGap - ctl.width())));
                });
        }
        std::optional<std::int32_t> w;
        // The width is read back from the control, so it is whatever the control accepted. If the
        // read fails, w stays empty and the font step is skipped.
        step([&] { w = RoundToInt32(ctl.width()); });

        // Vertical position.
        step([&] {
            if (f & rsTop)
                ctl.setTop(r.SavedTop);
            else if (f & rsScaleY)
                ctl.setTop(scaled(r.SavedTop, NH, recordedHeight_));
        });
        std::optional<std::int32_t> h;
        // The height is read before the vertical size steps, and those steps then update it from
        // the value they set instead of reading it again.
        step([&] { h = RoundToInt32(ctl.height()); });
        // Vertical size; a bottom anchor then overrides the scaled position.
        if ((f & rsTop) && (f & rsBottom)) {
            step([&] {
                const std::int32_t v = NonNegative(checked32(std::int64_t{NH} - r.BottomGap - r.SavedTop));
                ctl.setHeight(v);
                h = v;
            });
        } else {
            if (f & rsScaleHeight)
                step([&] {
                    // Unlike scaled, the ratio is taken first: a page height of 1500 recorded as
                    // 1000 and a saved height of 200 give 1.5 × 200 = 300. A recorded height of 0
                    // throws, so the step is skipped.
                    const double v = ratio(NH, recordedHeight_) * r.SavedHeight;
                    ctl.setHeight(v);
                    h = RoundToInt32(v);
                });
            if (f & rsBottom)
                step([&] {
                    // A bottom anchor without a top anchor puts the top at the page height less
                    // the bottom gap and the current height. If the height is unknown, only this
                    // step is skipped.
                    if (!h) throw LayoutUnsupported("height unknown");
                    ctl.setTop(NonNegative(checked32(std::int64_t{NH} - r.BottomGap - *h)));
                });
        }

        // Font: follows the smaller of the control's own height and width ratios. A side
        // recorded as 0 gives no ratio; the font is then left as it is.
        if (f & rsScaleFont)
            step([&] {
                // Whichever side grew less sets the size, and a tie uses the width. For example,
                // font 12 recorded at 300×200 and now 600×240 gives ratios 1.2 (height) and 2, so
                // the size is floor(12×240/200) = 14.
                if (!w || !h) throw LayoutUnsupported("size unknown");
                const double hr = ratio(*h, r.SavedHeight);
                const double wr = ratio(*w, r.SavedWidth);
                const double size = hr < wr ? std::floor(double(r.SavedFontSize) * *h / r.SavedHeight)
                                            : std::floor(double(r.SavedFontSize) * *w / r.SavedWidth);
                ctl.setFontSize(size);
            });
    }
}

}  // namespace shell
