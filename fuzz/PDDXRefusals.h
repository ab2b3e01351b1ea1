#pragma once
// The PDDX reader's refusals of a file (calibdata/PDDXReader.h): a count out of range and a
// key given twice with two values. Every harness that reads a PDDX text takes both as the
// reader's answer to the input, through this one list; anything else escaping is a fault.
#include "calibdata/PDDXReader.h"

namespace fuzzing {

// Runs `read`; true when the reader refused the text, false when it read it.
template <class Read>
bool PDDXReaderRefused(Read&& read) {
    try {
        read();
    } catch (const calibdata::PDDXCountError&) {
        return true;
    } catch (const calibdata::PDDXKeyGivenTwiceError&) {
        return true;
    }
    return false;
}

}  // namespace fuzzing
