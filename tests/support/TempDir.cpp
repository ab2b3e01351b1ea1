/*
 * Makes each test's scratch folder under the system temp directory, removes it afterwards, and
 * writes test files byte for byte.
 */
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

namespace skmtest {

namespace {
int tempDirsMade = 0;  // folders made by this process, for names of their own
}  // namespace

TempDir::TempDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "skm";
    for (char& c : name)
        if (c == '/' || c == ' ') c = '_';
    // The counter keeps two folders of one test in one process apart, e.g. "skm-Suite.Test-4711-0"
    // then "-1".
    path_ = std::filesystem::temp_directory_path() /
            ("skm-" + name + "-" + std::to_string(::getpid()) + "-" + std::to_string(tempDirsMade++));
    // A folder of the same name left behind by an earlier process with the same id is cleared
    // first.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    // Owner rights are added back so that a folder a test made read-only can still be removed, and
    // the error codes keep the destructor from throwing.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace skmtest
