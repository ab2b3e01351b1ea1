/*
 * Converts design positions in twips to rounded pixels and places widgets with them.
 */
#include "platform/qt/Twips.h"

#include <QWidget>

#include <cmath>
#include <stdexcept>

namespace plat {

int twipsToPixels(double twips) {
    const double px = twips / kTwipsPerPixel;
    // A limit of 1e7 pixels, far past any screen, also keeps the rounded value within int.
    if (!std::isfinite(px) || std::fabs(px) > 1e7) throw std::out_of_range("position out of range");
    return int(std::lround(px));
}

void placeTwips(QWidget* widget, int left, int top, int width, int height) {
    widget->setGeometry(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

}  // namespace plat
