// The unit that builds the precompiled header of the page libraries (skm_qt_pch in
// cmake/Helpers.cmake); it holds no code of its own.
