// The proportional layout engine on scripted controls: tag letters, anchoring, scaling,
// the priority rules, clamping, the font steps and the failure rules.
#include "shell/RSLayout.h"

#include <gtest/gtest.h>

#include "tests/support/CaseRows.h"

#include <optional>

using shell::clsRSLayout;
using shell::LayoutUnsupported;

namespace {

// A layout control made of plain fields, which throws LayoutUnsupported to act like a control
// without geometry or a font.
struct FakeControl : shell::LayoutControl {
    std::string tagText;
    double l = 0, t = 0, w = 0, h = 0;
    std::optional<double> font;   // nullopt: shows no text
    bool hasGeometry = true;      // false: a line (end points, no position and size)
    bool refuseLeft = false;      // setLeft fails
    // Counts successful setter calls; a value of zero proves the layout never touched the control.
    int writes = 0;

    FakeControl(std::string tag, double left, double top, double width, double height,
                std::optional<double> fontSize = 8.25)
        : tagText(std::move(tag)), l(left), t(top), w(width), h(height), font(fontSize) {}

    // Every geometry getter and setter calls this, so a line fails at every step where its
    // position or size is needed.
    void need() const {
        if (!hasGeometry) throw LayoutUnsupported("no geometry");
    }
    std::string tag() const override { return tagText; }
    double left() const override { need(); return l; }
    double top() const override { need(); return t; }
    double width() const override { need(); return w; }
    double height() const override { need(); return h; }
    double fontSize() const override {
        if (!font) throw LayoutUnsupported("no font");
        return *font;
    }
    // Both checks come before the assignment, so a refused write leaves l unchanged.
    void setLeft(double v) override {
        need();
        if (refuseLeft) throw LayoutUnsupported("left refused");
        l = v; ++writes;
    }
    void setTop(double v) override { need(); t = v; ++writes; }
    void setWidth(double v) override { need(); w = v; ++writes; }
    void setHeight(double v) override { need(); h = v; ++writes; }
    // A control without a font fails both the read and the write of its size.
    void setFontSize(double v) override {
        if (!font) throw LayoutUnsupported("no font");
        font = v; ++writes;
    }
};

// A container whose size the tests change by writing w and h between SetLayout and RedrawLayout.
struct FakePage : shell::LayoutContainer {
    double w, h;
    std::vector<std::shared_ptr<shell::LayoutControl>> list;
    FakePage(double width, double height) : w(width), h(height) {}
    double width() const override { return w; }
    double height() const override { return h; }
    // Returns the shared pointers, so the layout and the test act on the same controls.
    std::vector<std::shared_ptr<shell::LayoutControl>> controls() override { return list; }
    std::shared_ptr<FakeControl> add(std::shared_ptr<FakeControl> c) {
        list.push_back(c);
        return c;
    }
};

}  // namespace

// ---- Tag letters ---------------------------------------------------------------------

struct TagCase {
    const char* tag;
    std::uint16_t flags;
};

void PrintTo(const TagCase& c, std::ostream* os) { *os << "tag \"" << c.tag << '"'; }

using ParseTag = skmtest::Rows;

// caseOf returns the current row of kParseTagCases.
TEST_P(ParseTag, GivesFlags) { EXPECT_EQ(clsRSLayout::ParseLayoutTag(skmtest::caseOf<TagCase>().tag), skmtest::caseOf<TagCase>().flags); }

// Single letters give L=1, R=2, T=4, B=8, X=16, Y=32, W=64, D=128 and C=256, with H=L|R, V=T|B and
// F=all four. So "WCXYD" is 64+256+16+32+128 = 496 and "TLRD" is 4+1+2+128 = 135.
const TagCase kParseTagCases[] = {TagCase{"", 0}, TagCase{"L", 1}, TagCase{"R", 2}, TagCase{"T", 4},
                                         TagCase{"B", 8}, TagCase{"H", 3}, TagCase{"V", 12}, TagCase{"F", 15},
                                         TagCase{"X", 16}, TagCase{"Y", 32}, TagCase{"W", 64},
                                         TagCase{"D", 128}, TagCase{"C", 256},
                                         TagCase{"WCXYD", 496}, TagCase{"TLRD", 135},
                                         TagCase{"LTXYWDC", 501},
                                         // N clears what came before it only
                                         TagCase{"LTN", 0}, TagCase{"NLT", 5}, TagCase{"WNC", 256},
                                         // other characters are ignored, comparison is exact
                                         TagCase{"B R", 10}, TagCase{"hlt", 0}, TagCase{"xyz", 0},
                                         TagCase{"1L-", 1}};

INSTANTIATE_TEST_SUITE_P(Letters, ParseTag, skmtest::rowsOf(kParseTagCases),
                         (skmtest::namedBy<TagCase, skmtest::CaseName>));

// ---- Recording ---------------------------------------------------------------------------

TEST(RSLayoutRecord, RecordsTaggedControlsWithGapsAndRoundedFont) {
    // Only controls whose tag yields at least one flag are recorded, so the untagged, "xyz" and
    // "LTN" controls are skipped. shell::kTag records as flags 496. Font sizes round half to even
    // (10.5 to 10, 13.5 to 14), and a control without a font records 0.
    FakePage page(12000, 9000);
    page.add(std::make_shared<FakeControl>(shell::kTag, 1200, 900, 2400, 600, 10.5));
    page.add(std::make_shared<FakeControl>("", 10, 10, 10, 10));       // untagged
    page.add(std::make_shared<FakeControl>("xyz", 10, 10, 10, 10));    // nothing but other characters
    page.add(std::make_shared<FakeControl>("LTN", 10, 10, 10, 10));    // cleared by N
    page.add(std::make_shared<FakeControl>("C", 100, 200, 300, 400, 13.5));
    page.add(std::make_shared<FakeControl>("L", 100, 200, 300, 400, std::nullopt));  // no font

    clsRSLayout layout;
    layout.SetLayout(page);
    EXPECT_EQ(layout.RecordedWidth(), 12000);
    EXPECT_EQ(layout.RecordedHeight(), 9000);
    const auto& r = layout.RecordedControls();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].SavedLeft, 1200);
    EXPECT_EQ(r[0].SavedTop, 900);
    EXPECT_EQ(r[0].SavedWidth, 2400);
    EXPECT_EQ(r[0].SavedHeight, 600);
    EXPECT_EQ(r[0].RightGap, 12000 - 1200 - 2400);
    EXPECT_EQ(r[0].BottomGap, 9000 - 900 - 600);
    EXPECT_EQ(r[0].SavedFontSize, 10);  // halves go to the even neighbour
    EXPECT_EQ(r[0].LayoutFlags, 496);
    EXPECT_EQ(r[1].SavedFontSize, 14);
    EXPECT_EQ(r[2].SavedFontSize, 0);
}

// The page size rounds half to even as well: 12000.5 to 12000, 9001.5 to 9002.
TEST(RSLayoutRecord, PageSizeRoundsHalvesToEven) {
    FakePage page(12000.5, 9001.5);
    clsRSLayout layout;
    layout.SetLayout(page);
    EXPECT_EQ(layout.RecordedWidth(), 12000);
    EXPECT_EQ(layout.RecordedHeight(), 9002);
}

// The gap comes from the raw values, 1000 - (10.5 + 20.5) = 969. Using the rounded 10 and 20 would
// have given 970.
TEST(RSLayoutRecord, GapsAreRoundedOnceFromTheValuesAsRead) {
    FakePage page(1000, 800);
    page.add(std::make_shared<FakeControl>("RB", 10.5, 10.5, 20.5, 20.5));
    clsRSLayout layout;
    layout.SetLayout(page);
    const auto& r = layout.RecordedControls();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].SavedLeft, 10);   // halves to even
    EXPECT_EQ(r[0].SavedWidth, 20);
    EXPECT_EQ(r[0].RightGap, 969);   // 1000 - 31, not 1000 - 10 - 20
    EXPECT_EQ(r[0].BottomGap, 769);
}

// The line's tag is valid, but reading its geometry throws, so it is left out of the record and
// the box is still recorded. At double width, XW moves the box from 100 to 200 and widens it from
// 200 to 400.
TEST(RSLayoutRecord, LineWithTagIsLeftOutAndOthersAreLaidOut) {
    FakePage page(1000, 1000);
    auto line = page.add(std::make_shared<FakeControl>(shell::kTag, 10, 10, 100, 100));
    line->hasGeometry = false;
    auto box = page.add(std::make_shared<FakeControl>("XW", 100, 100, 200, 100));
    clsRSLayout layout;
    layout.SetLayout(page);
    ASSERT_EQ(layout.RecordedControls().size(), 1u);
    page.w = 2000;
    layout.RedrawLayout();
    EXPECT_EQ(box->l, 200);
    EXPECT_EQ(box->w, 400);
    EXPECT_EQ(line->writes, 0);
}

// SetLayout records the current state again. Halving the page from the new 2000 reference then
// moves the control back from 200 to 100.
TEST(RSLayoutRecord, SecondSetLayoutReplacesTheReference) {
    FakePage page(1000, 1000);
    auto c = page.add(std::make_shared<FakeControl>("XW", 100, 100, 200, 100));
    clsRSLayout layout;
    layout.SetLayout(page);
    page.w = 2000;
    layout.RedrawLayout();
    ASSERT_EQ(c->l, 200);
    layout.SetLayout(page);  // 2000 wide, control at 200 / 400 is the new reference
    EXPECT_EQ(layout.RecordedWidth(), 2000);
    ASSERT_EQ(layout.RecordedControls().size(), 1u);
    EXPECT_EQ(layout.RecordedControls()[0].SavedLeft, 200);
    page.w = 1000;
    layout.RedrawLayout();
    EXPECT_EQ(c->l, 100);
    EXPECT_EQ(c->w, 200);
}

// RedrawLayout before any SetLayout must neither throw nor write. An untagged control is not
// recorded, so later redraws leave it alone.
TEST(RSLayoutRecord, RedrawWithoutRecordDoesNothing) {
    clsRSLayout layout;
    layout.RedrawLayout();
    FakePage page(1000, 1000);
    auto c = page.add(std::make_shared<FakeControl>("", 1, 2, 3, 4));
    layout.SetLayout(page);
    page.w = 5000;
    layout.RedrawLayout();
    EXPECT_EQ(c->writes, 0);
}

// ---- Redrawing ------------------------------------------------------------------------------

// A control at 1200, 900, 2400 x 600 with an 8.25 point font on a 12000 x 9000 page
// (right gap 8400, bottom gap 7500), redrawn for a new page size.
struct RedrawCase {
    const char* name;
    const char* tag;
    double newWidth, newHeight;
    double left, top, width, height, font;
};

using Redraw = skmtest::Rows;

// The page is recorded at 12000 x 9000, then resized and redrawn once, and the row's expected
// left, top, width, height and font are compared.
TEST_P(Redraw, PlacesControl) {
    const RedrawCase& k = skmtest::caseOf<RedrawCase>();
    FakePage page(12000, 9000);
    auto c = page.add(std::make_shared<FakeControl>(k.tag, 1200, 900, 2400, 600, 8.25));
    clsRSLayout layout;
    layout.SetLayout(page);
    page.w = k.newWidth;
    page.h = k.newHeight;
    layout.RedrawLayout();
    EXPECT_DOUBLE_EQ(c->l, k.left);
    EXPECT_DOUBLE_EQ(c->t, k.top);
    EXPECT_DOUBLE_EQ(c->w, k.width);
    EXPECT_DOUBLE_EQ(c->h, k.height);
    EXPECT_DOUBLE_EQ(*c->font, k.font);
}

// Traces: R at 13200 gives left 13200 - 8400 - 2400 = 2400. H gives width 13200 - 1200 - 8400 =
// 3600. RW widens 2400 to 2640 and gives left 13200 - 8400 - 2640 = 2160. DB scales the height to
// 1200 first, and the bottom gap then gives top 18000 - 7500 - 1200 = 9300. Font rows take the
// smaller of the control's new width and height ratios times the rounded 8: FontTruncates has
// 3000/2400 = 1.25 and 1000/600 = 1.67, giving 10.
const RedrawCase kRedrawTagsCases[] = {
        RedrawCase{"LeftKeepsPosition", "L", 24000, 9000, 1200, 900, 2400, 600, 8.25},
        RedrawCase{"RightKeepsGap", "R", 13200, 9000, 2400, 900, 2400, 600, 8.25},
        RedrawCase{"XScalesLeft", "X", 24000, 9000, 2400, 900, 2400, 600, 8.25},
        RedrawCase{"XWScalesLeftAndWidth", "XW", 24000, 9000, 2400, 900, 4800, 600, 8.25},
        RedrawCase{"HStretches", "H", 13200, 9000, 1200, 900, 3600, 600, 8.25},
        RedrawCase{"HIgnoresW", "HW", 13200, 9000, 1200, 900, 3600, 600, 8.25},
        RedrawCase{"LBeatsX", "LX", 24000, 9000, 1200, 900, 2400, 600, 8.25},
        RedrawCase{"RBeatsX", "RX", 24000, 9000, 24000 - 8400 - 2400, 900, 2400, 600, 8.25},
        // 10 % wider: width grows 10 %, the right gap stays, the left follows from both
        RedrawCase{"RWTenPercent", "RW", 13200, 9000, 13200 - 8400 - 2640, 900, 2640, 600, 8.25},
        RedrawCase{"TopKeepsPosition", "T", 12000, 18000, 1200, 900, 2400, 600, 8.25},
        RedrawCase{"TBeatsY", "TY", 12000, 18000, 1200, 900, 2400, 600, 8.25},
        RedrawCase{"BottomKeepsGap", "B", 12000, 9900, 1200, 1800, 2400, 600, 8.25},
        RedrawCase{"VStretches", "V", 12000, 9900, 1200, 900, 2400, 1500, 8.25},
        RedrawCase{"VIgnoresD", "VD", 12000, 9900, 1200, 900, 2400, 1500, 8.25},
        RedrawCase{"YDScale", "YD", 12000, 18000, 1200, 1800, 2400, 1200, 8.25},
        RedrawCase{"DBUsesNewHeight", "DB", 12000, 18000, 1200, 18000 - 7500 - 1200, 2400, 1200, 8.25},
        RedrawCase{"FStretchesBoth", "F", 13200, 9900, 1200, 900, 3600, 1500, 8.25},
        // clamping: never a negative size or position
        RedrawCase{"HNarrowerGivesZeroWidth", "H", 5000, 9000, 1200, 900, 0, 600, 8.25},
        RedrawCase{"RNarrowerGivesZeroLeft", "R", 5000, 9000, 0, 900, 2400, 600, 8.25},
        RedrawCase{"VLowerGivesZeroHeight", "V", 12000, 5000, 1200, 900, 2400, 0, 8.25},
        RedrawCase{"BLowerGivesZeroTop", "B", 12000, 5000, 1200, 0, 2400, 600, 8.25},
        // fonts: the smaller of the control's own ratios, whole points
        RedrawCase{"WCXYDWiderOnly", "WCXYD", 24000, 9000, 2400, 900, 4800, 600, 8},
        RedrawCase{"WCXYDDouble", "WCXYD", 24000, 18000, 2400, 1800, 4800, 1200, 16},
        RedrawCase{"WCXYDHalf", "WCXYD", 6000, 4500, 600, 450, 1200, 300, 4},
        RedrawCase{"WCXYDTallerOnly", "WCXYD", 12000, 27000, 1200, 2700, 2400, 1800, 8},
        RedrawCase{"CWithoutSizeGivesSavedFont", "C", 24000, 18000, 1200, 900, 2400, 600, 8},
        RedrawCase{"SameSizeGivesSavedFont", "WCXYD", 12000, 9000, 1200, 900, 2400, 600, 8},
        RedrawCase{"FontTruncates", "WCXYD", 15000, 15000, 1500, 1500, 3000, 1000, 10}
};

// Test names come from each row's name field.
INSTANTIATE_TEST_SUITE_P(Tags, Redraw, skmtest::rowsOf(kRedrawTagsCases), skmtest::caseName<RedrawCase>);

// The refusing control's left step throws, yet its top, width and height are still set. The font
// step of the control without a font fails, but its width is scaled. The control after both is
// still laid out.
TEST(RSLayoutRedraw, FailingStepIsSkippedAndTheRestGoesOn) {
    FakePage page(1000, 1000);
    auto refusing = page.add(std::make_shared<FakeControl>("XYWD", 100, 100, 200, 200));
    refusing->refuseLeft = true;
    auto noFont = page.add(std::make_shared<FakeControl>(shell::kTag, 100, 100, 200, 200, std::nullopt));
    auto after = page.add(std::make_shared<FakeControl>("XW", 100, 100, 200, 200));
    clsRSLayout layout;
    layout.SetLayout(page);
    page.w = 2000;
    page.h = 2000;
    layout.RedrawLayout();
    EXPECT_EQ(refusing->l, 100);  // its own step failed
    EXPECT_EQ(refusing->t, 200);  // the next steps ran
    EXPECT_EQ(refusing->w, 400);
    EXPECT_EQ(refusing->h, 400);
    EXPECT_EQ(noFont->w, 400);
    EXPECT_FALSE(noFont->font.has_value());
    EXPECT_EQ(after->l, 200);
}

// A zero recorded width leaves no width ratio for the font, so the font stays 9.0 while the height
// still doubles.
TEST(RSLayoutRedraw, ZeroSizedControlKeepsItsFont) {
    FakePage page(1000, 1000);
    auto c = page.add(std::make_shared<FakeControl>(shell::kTag, 100, 100, 0, 200, 9.0));
    clsRSLayout layout;
    layout.SetLayout(page);
    page.w = 2000;
    page.h = 2000;
    layout.RedrawLayout();
    EXPECT_EQ(*c->font, 9.0);
    EXPECT_EQ(c->h, 400);
}

// A 0 x 0 recorded page gives no ratio, so positions and sizes stay as recorded.
TEST(RSLayoutRedraw, ZeroRecordedPageScalesNothing) {
    FakePage page(0, 0);
    auto c = page.add(std::make_shared<FakeControl>(shell::kTag, 10, 10, 10, 10));
    clsRSLayout layout;
    layout.SetLayout(page);
    page.w = 1000;
    page.h = 1000;
    layout.RedrawLayout();  // no division by zero
    EXPECT_EQ(c->l, 10);
    EXPECT_EQ(c->w, 10);
}

// Each control is offset by its index, giving twelve distinct positions. A round trip must restore
// every position and size exactly. Only controls with the C flag end with the rounded 8 instead of
// their original 8.25.
TEST(RSLayoutRedraw, DoubleSizeAndBackRestoresEveryControl) {
    FakePage page(12000, 9000);
    const char* tags[] = {"WCXYD", "TLRD", "LTXYWDC", "R", "B", "RW", "DB", "F", "H", "V", "XY", "C"};
    std::vector<std::shared_ptr<FakeControl>> controls;
    int i = 0;
    for (const char* tag : tags) {
        controls.push_back(page.add(std::make_shared<FakeControl>(tag, 105 + 300 * i, 45 + 200 * i, 1335, 375, 8.25)));
        ++i;
    }
    clsRSLayout layout;
    layout.SetLayout(page);
    page.w = 24000;
    page.h = 18000;
    layout.RedrawLayout();
    page.w = 12000;
    page.h = 9000;
    layout.RedrawLayout();
    i = 0;
    for (const auto& c : controls) {
        SCOPED_TRACE(tags[i]);
        EXPECT_EQ(c->l, 105 + 300 * i);
        EXPECT_EQ(c->t, 45 + 200 * i);
        EXPECT_EQ(c->w, 1335);
        EXPECT_EQ(c->h, 375);
        const bool scalesFont = clsRSLayout::ParseLayoutTag(tags[i]) & shell::rsScaleFont;
        EXPECT_EQ(*c->font, scalesFont ? 8.0 : 8.25);
        ++i;
    }
}
