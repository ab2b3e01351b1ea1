#pragma once
// The converter's pictures, drawn here so that the program carries no picture file of
// anyone else's.
#include <QPixmap>

namespace velkorn {

// The about window's: a deflectometer trailer on a test section of road, at dusk.
QPixmap deflectometerPicture();

// The instructions window's: a sheet of an FWD's drop data, one of its lines marked yellow
// as the review window marks a value to check, turned into a PDDX file of sections and keys.
QPixmap conversionPicture();

}  // namespace velkorn
