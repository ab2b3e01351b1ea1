/*
 * Sets header elements of fixed sections, then adds each location as its own section with its
 * elements and one drop element per drop.
 */
#pragma once
// Fills a PDDX data set like a converted FWD file: header values, then `locations` test
// locations of `drops` drops each (2,000 of 50 make about 8 MB of text).
#include "calibdata/PDDXModel.h"

#include <cstdio>
#include <string>

namespace bench {

inline void FillPDDXSample(calibdata::PDDXFile& f, int locations, int drops) {
    auto& s = f.Sections();
    s["Operations Information"].Elements()["FileName"].setValue("/data/fwd/RUN0001.DDX");
    s["Operations Information"].Elements()["OperatorName"].setValue("Bench Operator");
    s["Units"].Elements()["LoadUnits"].setValue("kN");
    s["Units"].Elements()["DeflectionUnits"].setValue("microns");
    s["Device Information"].Elements()["DeviceSerialNumber"].setValue("8012-123");
    s["Device Configuration"].Elements()["NumberOfDeflectionSensors"].setValue("9");
    s["Device Configuration"].Elements()["DeflectionSensorXAxisDistances"].setValue("0,200,300,450,600,900,1200,1500,1800");
    char buf[256];
    // A fixed seed, advanced once per drop, so the same arguments always give the same data set.
    unsigned x = 12345;
    for (int i = 0; i < locations; ++i) {
        calibdata::PDDXSection& loc = f.AddTestLocation(0);
        // Location i prints as i/10 with a three-digit fraction (i*37)%1000: i = 25 gives "2.925".
        std::snprintf(buf, sizeof buf, "%d.%03d", i / 10, (i * 37) % 1000);
        loc.Elements()["TestLocation"].setValue(buf);
        loc.Elements()["TestLane"].setValue("1");
        loc.Elements()["TestType"].setValue("Calibration");
        loc.Elements()["TestTemperatures"].setValue("21.5,23.0,,");
        loc.Elements()["TestTime"].setValue("14:30:00");
        for (int j = 0; j < drops; ++j) {
            x = x * 1664525u + 1013904223u;
            // The drop number, a load of 40 to 46 with two decimals, then nine deflections each
            // with a one-digit fraction, all taken from this drop's x.
            std::snprintf(buf, sizeof buf, "%d,%d.%02u,%u.%u,%u.%u,%u.%u,%u.%u,%u.%u,%u.%u,%u.%u,%u.%u,%u.%u", j + 1,
                          40 + j % 7, x % 100, 500 + x % 97, x % 10, 420 + x % 89, x % 7, 350 + x % 83, x % 9,
                          280 + x % 79, x % 5, 210 + x % 73, x % 3, 150 + x % 71, x % 8, 110 + x % 67, x % 6,
                          80 + x % 61, x % 4, 60 + x % 59, x % 2);
            loc.AddDropData(0).setValue(buf);
        }
    }
}

}  // namespace bench
