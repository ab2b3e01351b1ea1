#pragma once
// Whether a file may leave one of its keys out, and what a file without it then means: one
// column of every key table (the save's interim keys and the FWD's data set at its head in
// calibdata/InterimKeyTable.h, the center keys in calibdata/CenterKeyTable.h). The checks of
// a stored calibration, the reading of a center configuration and the README's lists of what
// a file may leave out all take it from this column and from nowhere else.
namespace calibdata {

enum class Presence {
    // Every file of its kind gives the key: a file without it is refused, naming the file and
    // the key.
    Given,
    // The save writes the key only when its row's condition held (trials made, a gain
    // accepted, the shunt pair of the position chosen); the file's other keys tell whether it
    // did, and a file where they say it did and the key is not there is refused.
    WhenWritten,
    // A file may leave the key out; its row says what a file without it means (`IfLeftOut`).
    MayLeaveOut,
    // Written for a person to read: nothing reads it back, so a file may leave it out; a value
    // it gives is still of its key's type (a date key holds a date).
    NotReadBack,
};

// Whether a file must give a key of the presence: `written` whether the row's condition held
// for this file (WhenWritten), `mayLeaveOut` whether the file is of the kind that the
// presence MayLeaveOut lets leave the key out (a center configuration for the center keys, a
// save for its own interim keys and the FWD's data set; a save writes every center key). The
// one reading of the column: the checks of a stored calibration and of a center
// configuration both ask it.
constexpr bool MustGive(Presence presence, bool written, bool mayLeaveOut) {
    switch (presence) {
    case Presence::Given: return true;
    case Presence::WhenWritten: return written;
    case Presence::MayLeaveOut: return !mayLeaveOut;
    case Presence::NotReadBack: return false;
    }
    return true;
}

}  // namespace calibdata
