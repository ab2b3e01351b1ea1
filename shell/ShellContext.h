#pragma once
// What every page of the programs shares: the calibration state, the header values and the
// links to the other pages. One per run (tests build a fresh one); pages keep a reference.
#include "calibdata/CalibState.h"
#include "calibdata/PageServices.h"
#include "shell/Clone.h"
#include "shell/PageLinks.h"

namespace shell {

struct ShellContext {
    calibdata::CalibState& state;
    Clone& clone;
    calibdata::pages::Pages& pages;        // the program's pages, by role (null: not in this build)
    BoardLink* board = nullptr; // frmKUSB
};

}  // namespace shell
