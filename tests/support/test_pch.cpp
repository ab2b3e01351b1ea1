// The compilation that builds a precompiled header the test programs share (skm_test_pch in
// cmake/Helpers.cmake): the header itself is forced in by the build; nothing is defined here.
