#pragma once
// Generated data files of the FWD makers, of about `bytes` bytes each, for the converter's
// benchmarks: a header, then stations of twelve drops, as the FWDs write them.
#include <cstdio>
#include <string>

namespace bench {

namespace detail {
// A pseudo-random deflection for sensor `k`, advancing the generator `x`.
inline double deflection(unsigned& x, int k) {
    x = x * 1664525u + 1013904223u;
    return 300.0 / (k + 1) + (x % 97) / 3.0;
}

// The header, then stations from `station(text, x, index)` until the text holds `bytes`.
// `x` is the sample's generator, seeded from `seed`.
template <class Station>
std::string Sample(std::size_t bytes, unsigned seed, const std::string& header, Station station) {
    std::string s;
    s.reserve(bytes + 512);
    s += header;
    unsigned x = seed * 2654435761u + 1;
    for (int index = 0; s.size() < bytes; ++index) station(s, x, index);
    return s;
}

// The twelve drops of a station, `drop(d)` for d = 1..12, while the text is below `bytes`.
template <class Drop>
void Drops(const std::string& s, std::size_t bytes, Drop drop) {
    for (int d = 1; d <= 12 && s.size() < bytes; ++d) drop(d);
}

// One line: `lead` (already printed into `line`, `n` characters), seven deflections in
// `format` (each divided by `divisor`), then `tail` and CR LF.
inline void AppendDrop(std::string& s, char (&line)[200], int n, unsigned& x, const char* format, double divisor,
                       const char* tail) {
    for (int k = 0; k < 7; ++k) n += std::snprintf(line + n, sizeof line - n, format, detail::deflection(x, k) / divisor);
    s.append(line, static_cast<std::size_t>(n));
    s += tail;
    s += "\r\n";
}
}  // namespace detail

// Dynatest F25: a header, then stations of drops of nine deflections.
inline std::string F25Sample(std::size_t bytes, unsigned seed) {
    std::string header =
        "5001,FWDwin 2.1.3\r\n5002,F25,\"8002-123\"\r\n5010,0,0,0,0,0,0,0,2,0,0,0\r\n"
        "5011,1,1,2003,3,5,14,7\r\n5020,150,0,200,300,450,600,900,1200,1500,-300,N0\r\n"
        "5021,300,0,0,0,0,0,0,0,0,0,N0\r\n5030,\"Operator\"\r\n5031,\"I-95\",1,1,\"Flexible\"\r\n"
        "5200,\"LC1234\",1,1.002,0.998\r\n";
    for (int k = 1; k <= 9; ++k) {
        char line[96];
        std::snprintf(line, sizeof line, "%d,\"S%d\",1,1.0%d,0.99%d\r\n", 5200 + k, k, k, k);
        header += line;
    }
    header += "5301,header\r\n";
    return detail::Sample(bytes, seed, header, [bytes](std::string& s, unsigned& x, int station) {
        char line[160];
        std::snprintf(line, sizeof line, "5301,1,1,1,1,%d.0,0,0,\"L1\",03,3,5,9,%d\r\n", station * 25, station % 60);
        s += line;
        s += "5303,1,16.0,18.5,21.2\r\n";
        detail::Drops(s, bytes, [&](int d) {
            x = x * 1664525u + 1013904223u;
            std::snprintf(line, sizeof line, "%d,%6.1f,%6.1f,%6.1f,%6.1f,%6.1f,%6.1f,%6.1f,%6.1f,%6.1f,%6.1f\r\n", d,
                          500 + (x % 300) / 10.0, 300 + (x % 97) / 3.0, 250 + (x % 89) / 3.0, 200 + (x % 83) / 3.0,
                          150 + (x % 79) / 3.0, 110 + (x % 73) / 3.0, 80 + (x % 71) / 3.0, 55 + (x % 67) / 3.0,
                          40 + (x % 61) / 3.0, 30 + (x % 59) / 3.0);
            s += line;
        });
    });
}

// Dynatest F20, metric, narrow columns: each sensor position fills its six columns.
inline std::string F20Sample(std::size_t bytes, unsigned seed) {
    std::string header =
        "F20 DATA FILE030512        222.5\r\n7       8000-123  1.0234\r\n"
        "150            200   300   450   600   900  1200\r\nx\r\nRoute 66\r\nx\r\nx\r\nx\r\nx\r\n"
        "LC  LC1234  1.002  0.998\r\n";
    for (int k = 1; k <= 10; ++k) {
        char line[64];
        std::snprintf(line, sizeof line, "D%d S100%d 1.0%d 0.99\r\n", k, k, k % 10);
        header += line;
    }
    header += "Operator\r\n00   2\r\n";
    return detail::Sample(bytes, seed, header, [bytes](std::string& s, unsigned& x, int station) {
        char line[200];
        std::snprintf(line, sizeof line, "S%8.3fL1  %15s%02d%02d\r\n", station * 0.025, "", 9 + station % 10, station % 60);
        s += line;
        detail::Drops(s, bytes, [&](int d) {
            detail::AppendDrop(s, line, std::snprintf(line, sizeof line, "%6.1f", 500 + d * 10.0), x, "%6.0f", 1.0, "");
        });
    });
}

// JILS DAT, extended layout (read twice: once for the layout, once for the values).
inline std::string JilsDatSample(std::size_t bytes, unsigned seed) {
    const std::string header =
        "JILS-20 FWD\r\nDate-Time: 3/ 5/2004 9: 7: 2\r\nOperator: Jane\r\nLocation: Route\r\n"
        "Sensors: 1001 1002 1003 chop 1005 1006 1007\r\nTemp: 72\r\n";
    return detail::Sample(bytes, seed, header, [bytes](std::string& s, unsigned& x, int index) {
        const int station = index + 1;
        detail::Drops(s, bytes, [&](int d) {
            char line[200];
            const int n = std::snprintf(line, sizeof line, "%d EB %.3f 0 %.2f", station, station * 0.025, 9 + d * 0.1);
            detail::AppendDrop(s, line, n, x, " %.2f", 25.4, " 75");
        });
        s += "Drop Sequence Completed Time: 10:42\r\n";
    });
}

// KUAB FWD, first heading form with the time column.
inline std::string KuabSample(std::size_t bytes, unsigned seed) {
    const std::string header =
        "KUAB FWD\r\nHRoad Name: E4\r\nHPlate Radius: 150 mm\r\nHSensor Distance: 0 200 300 450 600 900 1200 mm\r\n"
        "J Distance Time Load D0 D1 D2 D3 D4 D5 D6 Air Pave\r\nJ m hh:mm:ss kN um um um um um um um C C\r\n"
        "J-------- -------- ----- ----- ----- ----- ----- ----- ----- ----- ---- ----\r\n";
    return detail::Sample(bytes, seed, header, [bytes](std::string& s, unsigned& x, int station) {
        detail::Drops(s, bytes, [&](int d) {
            char line[200];
            const int n = std::snprintf(line, sizeof line, "D%8d %02d:%02d:%02d %5.1f", station * 25, 9 + station % 10,
                                        station % 60, d, 50 + d * 0.5);
            detail::AppendDrop(s, line, n, x, " %5.0f", 1.0, " 18.5 20.1");
        });
    });
}

// Carl Bro FWD export: blocks $2 and $3 per test location, decimal commas.
inline std::string CarlBroSample(std::size_t bytes, unsigned seed) {
    const std::string header =
        "$1\r\nFilename\tROAD1.FWD\r\nDate [dd/mm/yy]\t24/03/09\r\nLoad plate radius [mm]\t150,0\r\n"
        "Radial offset [mm]\t0\t200\t300\t450\t600\t900\t1200\r\n";
    return detail::Sample(bytes, seed, header, [bytes](std::string& s, unsigned& x, int station) {
        char line[200];
        std::snprintf(line, sizeof line, "$2\r\nChainage [m]\t%d,%03d\r\nLane\t1\r\n$3\r\nSequence\t1\t3\t24/03 %02d:%02d\r\n",
                      station / 40, station % 40 * 25, 9 + station % 10, station % 60);
        s += line;
        s += "Drop\tD1\tD2\tD3\tD4\tD5\tD6\tD7\tPulse\tLoad\tAir\tSurface\r\n";
        detail::Drops(s, bytes, [&](int d) {
            int n = std::snprintf(line, sizeof line, "%d", d);
            for (int k = 0; k < 7; ++k) n += std::snprintf(line + n, sizeof line - n, "\t%.0f,%d", detail::deflection(x, k), d % 10);
            n += std::snprintf(line + n, sizeof line - n, "\t28\t50,%d\t12,5\t15,0", d);
            s.append(line, static_cast<std::size_t>(n));
            s += "\r\n";
        });
    });
}

}  // namespace bench
