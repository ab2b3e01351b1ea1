#pragma once
// The regression plot's drawing area (pctRegression): paints a plot's grid, diagonal,
// fitted line and drop points in the plot's user scale, values growing upward, on the
// system's window colour. It keeps the last drawing, so a repaint or a new size shows the
// same plot.
#include <QWidget>

#ifndef Q_MOC_RUN
#include "fwddata/RegressionPlot.h"
#endif

namespace fwddata {

class RegressionPlotArea : public QWidget {
    Q_OBJECT
public:
    explicit RegressionPlotArea(QWidget* parent = nullptr);

    // Clears the area (Cls) or gives it a drawing to show.
    void clear();
    void setDrawing(const RegressionPlotDrawing& drawing);
    const RegressionPlotDrawing& drawing() const { return drawing_; }
    bool hasDrawing() const { return drawn_; }

    // Pixel position of a point of the user scale.
    QPointF toPixels(double x, double y) const;

signals:
    void resized();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    RegressionPlotDrawing drawing_;
    bool drawn_ = false;
};

}  // namespace fwddata
