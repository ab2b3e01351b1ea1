// The strip chart draws a record of many samples to a pixel column in a few points per
// column: the picture must be the one every segment between neighbouring samples draws, but
// for a pixel where a segment's edge falls one pixel over.
#include "acquisition/qt/StripChart.h"
#include "calibdata/Palette.h"
#include "platform/qt/Colors.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <gtest/gtest.h>

#include <cmath>
#include <span>
#include <vector>

namespace {

// The chart as drawn with a segment from every sample to the next.
QImage EverySegment(const acq::StripChart& chart, std::span<const float> samples) {
    QImage image(chart.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(plat::basicColor(calibdata::pages::ColourStripBackground));
    QPainter painter(&image);
    const double w = chart.width(), h = chart.height();
    painter.setPen(plat::basicColor(calibdata::pages::ColourStripGrid));
    for (int i = 1; i < 4; ++i) painter.drawLine(QPointF(0, h * i / 4), QPointF(w, h * i / 4));
    const double span = static_cast<double>(chart.yMax()) - chart.yMin();
    const double across = std::max(1, chart.xLength() - 1);
    QPainterPath trace;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double x = w * static_cast<double>(i) / across;
        const double y = std::clamp(h - h * (samples[i] - chart.yMin()) / span, 0.0, h);
        if (i == 0) trace.moveTo(x, y);
        else trace.lineTo(x, y);
    }
    painter.setPen(plat::basicColor(calibdata::pages::ColourStripTrace));
    painter.drawPath(trace);
    return image;
}

struct ChartCase {
    const char* name;
    int width;
    std::size_t count;
};

class StripChartPicture : public ::testing::TestWithParam<ChartCase> {};

TEST_P(StripChartPicture, IsTheOneEverySegmentDraws) {
    // A drop's pulse on noise, a one-sample spike up and one down, a flat stretch, and values
    // beyond the chart's range (in strip mode) that are drawn at its edge.
    std::vector<float> samples(GetParam().count);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(samples.size());
        samples[i] = static_cast<float>(2.5 + 0.05 * std::sin(i * 0.7) + 0.03 * std::sin(i * 2.3) +
                                        1.5 * std::exp(-std::pow((t - 0.4) / 0.02, 2)));
    }
    samples[samples.size() / 5] = 6.0f;
    samples[samples.size() / 5 + 1] = 1.0f;
    for (std::size_t i = samples.size() * 7 / 10; i < samples.size() * 8 / 10; ++i) samples[i] = 2.0f;
    for (const bool strip : {false, true}) {
        SCOPED_TRACE(strip ? "strip" : "plot");
        acq::StripChart chart;
        chart.resize(GetParam().width, 281);
        if (strip) {
            chart.startStrip(1.5f, 4.5f, static_cast<int>(samples.size()));
            chart.append(samples);
        } else {
            chart.setBuffer(samples);
        }
        const QImage drawn = chart.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QImage expected = EverySegment(chart, samples);
        ASSERT_EQ(drawn.size(), expected.size());
        const QRgb traceColour = plat::basicColor(calibdata::pages::ColourStripTrace).rgb();
        const auto traceNear = [&](const QImage& image, int x, int y) {
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (image.valid(x + dx, y + dy) && image.pixel(x + dx, y + dy) == traceColour) return true;
            return false;
        };
        int traced = 0, differing = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x) {
                if (expected.pixel(x, y) == traceColour) ++traced;
                if (drawn.pixel(x, y) == expected.pixel(x, y)) continue;
                ++differing;
                EXPECT_TRUE(traceNear(drawn, x, y) && traceNear(expected, x, y))
                    << "the trace differs at " << x << "," << y << " beyond a pixel's shift";
            }
        EXPECT_LT(differing * 50, traced) << differing << " of " << traced << " pixels of the trace differ";
    }
}

constexpr ChartCase kChartCases[] = {
    ChartCase{"WholeRecordAtDesignSize", 505, 15000},
    ChartCase{"FewerSamplesThanColumns", 505, 300},
    ChartCase{"TwoSamplesToAColumn", 250, 500}};

INSTANTIATE_TEST_SUITE_P(Records, StripChartPicture, ::testing::ValuesIn(kChartCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
