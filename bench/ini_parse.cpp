// Reading every key of a large INI file must take well under a second: the file is
// parsed once into an index and each look-up is a hash probe.
#include "platform/FileSystem.h"
#include "platform/IniFile.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

std::string bigIni(int keys) {
    std::string text;
    text.reserve(static_cast<std::size_t>(keys) * 32);
    for (int i = 0; i < keys; ++i) {
        if (i % 100 == 0) text += "[Section_" + std::to_string(i / 100) + "]\r\n";
        text += "Key_" + std::to_string(i) + " = " + std::to_string(i * 7) + ".125\r\n";
    }
    return text;
}

void BM_ParseAndReadAllKeys(benchmark::State& state) {
    const int keys = static_cast<int>(state.range(0));
    const std::string text = bigIni(keys);
    for (auto _ : state) {
        const plat::IniFile ini = plat::IniFile::parse(text);
        std::size_t total = 0;
        for (int i = 0; i < keys; ++i)
            total += ini.get("section_" + std::to_string(i / 100), "KEY_" + std::to_string(i)).size();
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * keys);
}
BENCHMARK(BM_ParseAndReadAllKeys)->Arg(100000)->Unit(benchmark::kMillisecond);

// One key at a time, the file read afresh for each: a few hundred keys of a file the size of
// an interim calibration.
void BM_ProfileStringKeys(benchmark::State& state) {
    const int keys = static_cast<int>(state.range(0));
    // A name of this process's own, so that two runs at once do not share the file.
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("bench_ini_parse-" + std::to_string(::getpid()) + ".ini");
    plat::writeFileAtomic(path, bigIni(keys));
    for (auto _ : state) {
        std::size_t total = 0;
        for (int i = 0; i < keys; ++i)
            total += plat::IniFile::load(path).get("Section_" + std::to_string(i / 100), "Key_" + std::to_string(i)).size();
        benchmark::DoNotOptimize(total);
    }
    std::filesystem::remove(path);
    state.SetItemsProcessed(state.iterations() * keys);
}
BENCHMARK(BM_ProfileStringKeys)->Arg(300)->Unit(benchmark::kMillisecond);

void BM_SetKeysIntoEachSection(benchmark::State& state) {
    const std::string text = bigIni(100000);
    for (auto _ : state) {
        plat::IniFile ini = plat::IniFile::parse(text);
        for (int s = 0; s < 1000; s += 10) ini.set("Section_" + std::to_string(s), "NewKey", "1");
        benchmark::DoNotOptimize(ini);
    }
}
BENCHMARK(BM_SetKeysIntoEachSection)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
