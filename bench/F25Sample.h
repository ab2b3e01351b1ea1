#pragma once
// A generated Dynatest F25 file of about `bytes` bytes: a header, then stations of drops of
// nine deflections, for the converter's benchmarks.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace bench {

inline std::string F25Sample(std::size_t bytes, unsigned seed) {
    std::string s;
    s.reserve(bytes + 512);
    s += "5001,FWDwin 2.1.3\r\n5002,F25,\"8002-123\"\r\n5010,0,0,0,0,0,0,0,2,0,0,0\r\n";
    s += "5011,1,1,2003,3,5,14,7\r\n5020,150,0,200,300,450,600,900,1200,1500,-300,N0\r\n";
    s += "5021,300,0,0,0,0,0,0,0,0,0,N0\r\n5030,\"Operator\"\r\n5031,\"I-95\",1,1,\"Flexible\"\r\n";
    s += "5200,\"LC1234\",1,1.002,0.998\r\n";
    for (int k = 1; k <= 9; ++k) {
        char line[96];
        std::snprintf(line, sizeof line, "%d,\"S%d\",1,1.0%d,0.99%d\r\n", 5200 + k, k, k, k);
        s += line;
    }
    s += "5301,header\r\n";
    unsigned x = seed * 2654435761u + 1;
    int station = 0;
    while (s.size() < bytes) {
        char line[160];
        std::snprintf(line, sizeof line, "5301,1,1,1,1,%d.0,0,0,\"L1\",03,3,5,9,%d\r\n", station * 25, station % 60);
        s += line;
        s += "5303,1,16.0,18.5,21.2\r\n";
        for (int d = 1; d <= 12 && s.size() < bytes; ++d) {
            x = x * 1664525u + 1013904223u;
            std::snprintf(line, sizeof line,
                          "%d,%6.1f,%6.1f,%6.1f,%6.1f,%6.1f,%6.1f,%6.1f,%6.1f,%6.1f,%6.1f\r\n", d,
                          500 + (x % 300) / 10.0, 300 + (x % 97) / 3.0, 250 + (x % 89) / 3.0, 200 + (x % 83) / 3.0,
                          150 + (x % 79) / 3.0, 110 + (x % 73) / 3.0, 80 + (x % 71) / 3.0, 55 + (x % 67) / 3.0,
                          40 + (x % 61) / 3.0, 30 + (x % 59) / 3.0);
            s += line;
        }
        ++station;
    }
    return s;
}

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
