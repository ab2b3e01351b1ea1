#pragma once
// Positions of the window designs are in twips: 15 twips to a pixel at 96 dots per inch.
class QWidget;

namespace plat {

inline constexpr int kTwipsPerPixel = 15;

// Throws std::out_of_range for a value that is not finite or far beyond any screen.
int twipsToPixels(double twips);
inline double pixelsToTwips(int pixels) { return double(pixels) * kTwipsPerPixel; }
// Places a control at a design position and size in twips.
void placeTwips(QWidget* widget, int left, int top, int width, int height);

}  // namespace plat
