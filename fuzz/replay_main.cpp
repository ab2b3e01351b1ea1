// Replays a fuzz target over its corpus without libFuzzer: every file of every folder given
// (and every file given by name) goes once through LLVMFuzzerTestOneInput, the empty input
// first, as `-runs=0` does. Built with the sanitizers of the test build, so a seed that once
// found a fault is checked under AddressSanitizer and UBSan by every test run; a fault ends
// the process as it would under the fuzzer.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

bool readFile(const fs::path& path, std::vector<std::uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <corpus folder or file>...\n", argv[0]);
        return 2;
    }
    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; ++i) {
        const fs::path arg(argv[i]);
        std::error_code ec;
        if (fs::is_directory(arg, ec)) {
            std::vector<fs::path> files;
            for (const fs::directory_entry& e : fs::recursive_directory_iterator(arg, ec))
                if (e.is_regular_file(ec)) files.push_back(e.path());
            if (ec) {
                std::fprintf(stderr, "%s: %s\n", argv[i], ec.message().c_str());
                return 2;
            }
            std::sort(files.begin(), files.end());
            inputs.insert(inputs.end(), files.begin(), files.end());
        } else if (fs::is_regular_file(arg, ec)) {
            inputs.push_back(arg);
        } else {
            std::fprintf(stderr, "%s: no such file or folder\n", argv[i]);
            return 2;
        }
    }
    if (inputs.empty()) {
        std::fprintf(stderr, "no input in the corpus\n");
        return 2;
    }

    // The empty input first, as libFuzzer does.
    static const std::uint8_t none = 0;
    LLVMFuzzerTestOneInput(&none, 0);

    std::vector<std::uint8_t> bytes;
    for (const fs::path& p : inputs) {
        if (!readFile(p, bytes)) {
            std::fprintf(stderr, "%s: cannot be read\n", p.c_str());
            return 2;
        }
        // A copy of exactly the input's size, so that a read past its end is caught.
        std::vector<std::uint8_t> exact(bytes.begin(), bytes.end());
        LLVMFuzzerTestOneInput(exact.empty() ? &none : exact.data(), exact.size());
    }
    std::printf("%zu inputs replayed\n", inputs.size() + 1);
    return 0;
}
