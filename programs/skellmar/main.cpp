// The calibration program: builds its objects, wires them and runs.
#include "programs/skellmar/SkellmarApp.h"
#include "platform/FileSystem.h"
#include "shell/qt/ExceptionBarrier.h"

int main(int argc, char** argv) {
    // A write beyond the file-size limit fails and is reported; it never ends the program.
    plat::ignoreFileSizeSignal();
    // No exception ends the program: the application shows any that reaches the event loop.
    shell::GuardedApplication app(argc, argv);
    return skellmar::Run(app);
}
