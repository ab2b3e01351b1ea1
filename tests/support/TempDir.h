#pragma once
// A fresh folder for one test, removed afterwards. Tests run in parallel processes, so
// the name holds the test's own name and the process id: no two tests share a folder.
// Compiled once, in TempDir.cpp (the test support library).
#include <filesystem>
#include <string>

namespace skmtest {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    operator const std::filesystem::path&() const { return path_; }

private:
    std::filesystem::path path_;
};

// Lays down a file of a test's own with exactly these bytes.
void writeBytes(const std::filesystem::path& path, const std::string& bytes);

}  // namespace skmtest
