#pragma once
// The plot of the acquisition windows: either the samples of one buffer, scaled to fit
// (each buffer replaces the last), or a strip chart that appends samples at the right
// within a fixed vertical range. A vertical marker can be shown at a sample position.
// The samples are taken at once (what the chart holds is always the newest); the new
// buffers and appended samples are drawn at most once a frame (FramePacing).
#include "acquisition/TracePoints.h"
#include "acquisition/qt/FramePacing.h"

#include <QColor>
#include <QPainterPath>
#include <QWidget>

#include <span>
#include <vector>

namespace acq {

class StripChart : public QWidget {
    Q_OBJECT
public:
    explicit StripChart(QWidget* parent = nullptr);

    // Plot mode: these samples, scaled automatically.
    void setBuffer(std::span<const float> samples);
    // Strip-chart mode: empty, fixed range; append() adds samples at the right.
    void startStrip(float yMin, float yMax, int visibleSamples = 15000);
    void append(std::span<const float> samples);

    int xLength() const { return xLength_; }
    void setMarker(bool on, int position, QColor colour);

    const std::vector<float>& samples() const { return samples_; }
    bool stripMode() const { return strip_; }
    float yMin() const { return yMin_; }
    float yMax() const { return yMax_; }
    bool markerOn() const { return markerOn_; }
    int markerPosition() const { return markerPos_; }

    QSize sizeHint() const override { return {505, 281}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::vector<float> samples_;
    // The trace of the last paint, cleared and drawn again at every paint: its room stays,
    // so a playback that paints thousands of samples many times a second allocates nothing.
    std::vector<TracePoint> points_;
    QPainterPath trace_;
    bool strip_ = false;
    float yMin_ = -1, yMax_ = 1;
    int xLength_ = 500;
    bool markerOn_ = false;
    int markerPos_ = 0;
    QColor markerColour_;
    FramePacing paced_{[this] { update(); }};
};

}  // namespace acq
