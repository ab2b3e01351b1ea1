// The calibration program: builds its objects, wires them and runs.
#include "programs/skellmar/SkellmarApp.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    return skellmar::Run(app);
}
