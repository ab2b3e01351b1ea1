#pragma once
// A folder of generated Dynatest F25 files, for the converter's benchmarks.
#include "MakerSamples.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace bench {

// A folder of `files` generated F25 files of about `fileBytes` bytes each ("RUN<i>.F25"),
// made below `base` and removed with the object.
struct F25Folder {
    std::filesystem::path dir;
    std::size_t bytes = 0;
    F25Folder(const std::filesystem::path& base, const std::string& name, int files, std::size_t fileBytes) {
        dir = base / (name + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        for (int i = 0; i < files; ++i) {
            const std::string text = F25Sample(fileBytes, static_cast<unsigned>(i));
            std::ofstream(dir / ("RUN" + std::to_string(i) + ".F25"), std::ios::binary) << text;
            bytes += text.size();
        }
    }
    ~F25Folder() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    F25Folder(const F25Folder&) = delete;
    F25Folder& operator=(const F25Folder&) = delete;
};

}  // namespace bench

namespace bench {

// An F25 file shaped like a day in the field: the header, then `stations` stations of four
// drops of nine deflections each, every station written as the FWD's software writes it: its
// GPS position (5280), the station (5301), its comment (5302) and temperatures (5303), then
// the drops. 32,000 stations make about 15 MB; `drops` a station other than four make it longer
// or shorter.
inline std::string FieldF25Sample(int stations, unsigned seed, int drops = 4) {
    std::string s;
    s.reserve(static_cast<std::size_t>(stations) * static_cast<std::size_t>(200 + 70 * drops) + 1024);
    s += "5001,FWDwin 2.1.3\r\n5002,F25,\"8002-123\"\r\n5010,0,0,0,0,0,0,0,2,0,0,0\r\n"
         "5011,1,1,2003,3,5,17,42\r\n5020,150,0,200,300,450,600,900,1200,1500,-300,N0\r\n"
         "5021,300,0,0,0,0,0,0,0,0,0,N0\r\n5030,\"Operator\"\r\n5031,\"I-95\",1,1,\"Flexible\"\r\n"
         "5032,\"Northbound\"\r\n5200,\"LC1234\",1,1.002,0.998\r\n";
    char line[200];
    for (int k = 1; k <= 9; ++k) {
        std::snprintf(line, sizeof line, "%d,\"S%d\",1,1.0%d,0.99%d\r\n", 5200 + k, k, k, k);
        s += line;
    }
    s += "5301,header\r\n";
    static const char* const comments[] = {"", "Crack", "Joint", "Bridge deck", "Patch", "", "Wet", ""};
    unsigned x = seed * 2654435761u + 1;
    auto next = [&x] { return x = x * 1664525u + 1013904223u; };
    for (int i = 0; i < stations; ++i) {
        const int minutes = 8 * 60 + i / 4;  // four stations a minute from 08:00
        std::snprintf(line, sizeof line, "5280,0,%02d%02d%02d,%.7f,%.7f,%.1f,9,1.2\r\n", minutes / 60 % 24,
                      minutes % 60, i % 60, 55.6 + i * 0.0002 + next() % 100 * 1e-7, 12.5 + i * 0.0001, 10.0 + next() % 200 / 10.0);
        s += line;
        std::snprintf(line, sizeof line, "5301,1,1,1,1,%d.%03d,0,0,\"L1\",03,3,5,%d,%d\r\n", i * 25 / 1000,
                      i * 25 % 1000, minutes / 60 % 24, minutes % 60);
        s += line;
        std::snprintf(line, sizeof line, "5302,0,0,0,0,0,0,0,0,\"%s\"\r\n", comments[i % 8]);
        s += line;
        const unsigned t = next();
        std::snprintf(line, sizeof line, "5303,1,%.1f,%.1f,%s\r\n", 14 + t % 40 / 10.0, 18 + t % 70 / 10.0,
                      i % 50 == 0 ? "N0" : "21.2");
        s += line;
        for (int d = 1; d <= drops; ++d) {
            next();
            std::snprintf(line, sizeof line, "%d,%6.1f,%6.1f,%6.1f,%6.1f,%6.1f,%6.1f,%6.1f,%6.1f,%6.1f,%6.1f\r\n", d,
                          500 + (x % 300) / 10.0, 300 + (x % 97) / 3.0, 250 + (x % 89) / 3.0, 200 + (x % 83) / 3.0,
                          150 + (x % 79) / 3.0, 110 + (x % 73) / 3.0, 80 + (x % 71) / 3.0, 55 + (x % 67) / 3.0,
                          40 + (x % 61) / 3.0, 30 + (x % 59) / 3.0);
            s += line;
        }
    }
    return s;
}

}  // namespace bench
