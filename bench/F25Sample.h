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
