#pragma once
// Generated data files of the other makers, of about `bytes` bytes each, for the converter's
// benchmarks: stations of twelve drops of seven deflections, as the FWDs write them.
#include <cstdio>
#include <string>

namespace bench {

namespace detail {
// A pseudo-random deflection for drop `d`, sensor `k`.
inline double deflection(unsigned& x, int k) {
    x = x * 1664525u + 1013904223u;
    return 300.0 / (k + 1) + (x % 97) / 3.0;
}
}  // namespace detail

// Dynatest F20, metric, narrow columns.
inline std::string F20Sample(std::size_t bytes, unsigned seed) {
    std::string s;
    s.reserve(bytes + 512);
    s += "F20 DATA FILE030512        222.5\r\n7       8000-123  1.0234\r\n";
    s += "150         200   300   450   600   900  1200\r\nx\r\nRoute 66\r\nx\r\nx\r\nx\r\nx\r\n";
    s += "LC  LC1234  1.002  0.998\r\n";
    for (int k = 1; k <= 10; ++k) {
        char line[64];
        std::snprintf(line, sizeof line, "D%d S100%d 1.0%d 0.99\r\n", k, k, k % 10);
        s += line;
    }
    s += "Operator\r\n00   2\r\n";
    unsigned x = seed * 2654435761u + 1;
    for (int station = 0; s.size() < bytes; ++station) {
        char line[160];
        std::snprintf(line, sizeof line, "S%8.3fL1  %15s%02d%02d\r\n", station * 0.025, "", 9 + station % 10, station % 60);
        s += line;
        for (int d = 1; d <= 12 && s.size() < bytes; ++d) {
            int n = std::snprintf(line, sizeof line, "%6.1f", 500 + d * 10.0);
            for (int k = 0; k < 7; ++k) n += std::snprintf(line + n, sizeof line - n, "%6.0f", detail::deflection(x, k));
            s.append(line, static_cast<std::size_t>(n));
            s += "\r\n";
        }
    }
    return s;
}

// JILS DAT, extended layout (read twice: once for the layout, once for the values).
inline std::string JilsDatSample(std::size_t bytes, unsigned seed) {
    std::string s;
    s.reserve(bytes + 512);
    s += "JILS-20 FWD\r\nDate-Time: 3/ 5/2004 9: 7: 2\r\nOperator: Jane\r\nLocation: Route\r\n";
    s += "Sensors: 1001 1002 1003 chop 1005 1006 1007\r\nTemp: 72\r\n";
    unsigned x = seed * 2654435761u + 1;
    for (int station = 1; s.size() < bytes; ++station) {
        for (int d = 1; d <= 12 && s.size() < bytes; ++d) {
            char line[200];
            int n = std::snprintf(line, sizeof line, "%d EB %.3f 0 %.2f", station, station * 0.025, 9 + d * 0.1);
            for (int k = 0; k < 7; ++k) n += std::snprintf(line + n, sizeof line - n, " %.2f", detail::deflection(x, k) / 25.4);
            s.append(line, static_cast<std::size_t>(n));
            s += " 75\r\n";
        }
        s += "Drop Sequence Completed Time: 10:42\r\n";
    }
    return s;
}

// KUAB FWD, first heading form with the time column.
inline std::string KuabSample(std::size_t bytes, unsigned seed) {
    std::string s;
    s.reserve(bytes + 512);
    s += "KUAB FWD\r\nHRoad Name: E4\r\nHPlate Radius: 150 mm\r\nHSensor Distance: 0 200 300 450 600 900 1200 mm\r\n";
    s += "J Distance Time Load D0 D1 D2 D3 D4 D5 D6 Air Pave\r\nJ m hh:mm:ss kN um um um um um um um C C\r\n";
    s += "J-------- -------- ----- ----- ----- ----- ----- ----- ----- ----- ---- ----\r\n";
    unsigned x = seed * 2654435761u + 1;
    for (int station = 0; s.size() < bytes; ++station) {
        for (int d = 1; d <= 12 && s.size() < bytes; ++d) {
            char line[200];
            int n = std::snprintf(line, sizeof line, "D%8d %02d:%02d:%02d %5.1f", station * 25, 9 + station % 10, station % 60,
                                  d, 50 + d * 0.5);
            for (int k = 0; k < 7; ++k) n += std::snprintf(line + n, sizeof line - n, " %5.0f", detail::deflection(x, k));
            s.append(line, static_cast<std::size_t>(n));
            s += " 18.5 20.1\r\n";
        }
    }
    return s;
}

// Carl Bro FWD export: blocks $2 and $3 per test location, decimal commas.
inline std::string CarlBroSample(std::size_t bytes, unsigned seed) {
    std::string s;
    s.reserve(bytes + 512);
    s += "$1\r\nFilename\tROAD1.FWD\r\nDate [dd/mm/yy]\t24/03/09\r\nLoad plate radius [mm]\t150,0\r\n";
    s += "Radial offset [mm]\t0\t200\t300\t450\t600\t900\t1200\r\n";
    unsigned x = seed * 2654435761u + 1;
    for (int station = 0; s.size() < bytes; ++station) {
        char line[200];
        std::snprintf(line, sizeof line, "$2\r\nChainage [m]\t%d,%03d\r\nLane\t1\r\n$3\r\nSequence\t1\t3\t24/03 %02d:%02d\r\n",
                      station / 40, station % 40 * 25, 9 + station % 10, station % 60);
        s += line;
        s += "Drop\tD1\tD2\tD3\tD4\tD5\tD6\tD7\tPulse\tLoad\tAir\tSurface\r\n";
        for (int d = 1; d <= 12 && s.size() < bytes; ++d) {
            int n = std::snprintf(line, sizeof line, "%d", d);
            for (int k = 0; k < 7; ++k) n += std::snprintf(line + n, sizeof line - n, "\t%.0f,%d", detail::deflection(x, k), d % 10);
            n += std::snprintf(line + n, sizeof line - n, "\t28\t50,%d\t12,5\t15,0", d);
            s.append(line, static_cast<std::size_t>(n));
            s += "\r\n";
        }
    }
    return s;
}

}  // namespace bench
