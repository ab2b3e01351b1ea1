#pragma once
// Process-wide set-up of the converter program.

namespace velkorn {

// Keeps freed memory in the process between files instead of handing it back to the system
// after every data set: a batch builds and drops one data set per file, and returning and
// faulting the same pages in again for each one costs more than the conversion itself.
// The heap is reserved in one piece and, where the system offers them, backed by huge pages,
// so that building a large data set does not fault its memory in 4 KB at a time.
void TuneAllocator();

}  // namespace velkorn
