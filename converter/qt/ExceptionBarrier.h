#pragma once
// The converter's exception barrier (platform/qt/ExceptionBarrier.h) in its own words: an
// exception that leaves a handler of one of its windows is shown to the operator through
// the message-box seam and the program goes on, with the review windows and their data as
// they were.
//
// Every window connects its handlers through Guarded(); its event handlers that can fail
// (closing, the grid's editor) run their work through it too. The application's notify
// (VelkornWindow) is the last resort for anything else.
#include "platform/qt/ExceptionBarrier.h"

namespace velkorn {

inline constexpr plat::UnhandledErrorWording kUnhandledErrorWording{
    "Velkorn", "The operation could not be finished:",
    "Nothing more of it has been done; the review windows keep their data and Velkorn goes on."};

// Guarded(fn), Guarded(this, &frmDialog::cmdBrowse_Click) and RunGuarded(fn) in these words.
inline constexpr plat::GuardedBy<kUnhandledErrorWording> Guarded{};
inline constexpr plat::RunGuardedBy<kUnhandledErrorWording> RunGuarded{};

}  // namespace velkorn
