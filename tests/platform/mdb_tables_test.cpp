// The databases' table source through libmdb: a missing file, a file that is no database
// and a missing table are errors that name the file and say why; a database named by
// SKELLMAR_TEST_MDB is read back with its columns and rows.
#include "platform/MdbTables.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

TEST(MdbTables, AMissingFileIsAnErrorNamingIt) {
    skmtest::TempDir dir;
    const std::string file = (dir.path() / "OrvaneCenters.mdb").string();
    try {
        plat::MdbTableSource().read(file, "OrvaneCenters");
        FAIL() << "read";
    } catch (const plat::TableError& e) {
        EXPECT_EQ(e.file(), file);
        EXPECT_EQ(e.cause(), "the file does not exist");
    }
}

TEST(MdbTables, AFileThatIsNoDatabaseOrAFolderIsRefused) {
    skmtest::TempDir dir;
    const auto text = dir.path() / "OrvaneCenters.mdb";
    std::ofstream(text, std::ios::binary) << "[FWD Calibration Center]\r\nCalibrationCenter=Kell\r\n";
    EXPECT_THROW(plat::MdbTableSource().read(text.string(), "OrvaneCenters"), plat::TableError);
    EXPECT_THROW(plat::MdbTableSource().read(dir.path().string(), "OrvaneCenters"), plat::TableError);
}

// A real database file is not kept in the repository: one named by SKELLMAR_TEST_MDB
// (with a table named by SKELLMAR_TEST_MDB_TABLE, "OrvaneCenters" by default) is read.
TEST(MdbTables, ANamedDatabaseIsReadBack) {
    const char* file = std::getenv("SKELLMAR_TEST_MDB");
    if (!file || !*file) GTEST_SKIP() << "SKELLMAR_TEST_MDB names no database";
    const char* table = std::getenv("SKELLMAR_TEST_MDB_TABLE");
    const plat::TableRows rows = plat::MdbTableSource().read(file, table && *table ? table : "OrvaneCenters");
    EXPECT_FALSE(rows.columns.empty());
    for (const auto& row : rows.rows) EXPECT_EQ(row.size(), rows.columns.size());
    EXPECT_THROW(plat::MdbTableSource().read(file, "NoSuchTableAtAll"), plat::TableError);
}

}  // namespace
