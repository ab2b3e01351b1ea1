// The databases' table source through libmdb: a missing file, a file that is no database
// and a missing table are errors that name the file and say why; a database named by
// SKELLMAR_TEST_MDB is read back with its columns and rows.
#include "platform/MdbTables.h"
#include "tests/support/Jet4Writer.h"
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

// A database written by the test's own Jet 4 writer is read back through libmdb.
TEST(MdbTables, AWrittenDatabaseIsReadBack) {
    skmtest::TempDir dir;
    const auto file = dir.path() / "OrvaneCenters.mdb";
    using skmtest::Jet4Long;
    using skmtest::Jet4Text;
    std::ofstream(file, std::ios::binary)
        << skmtest::Jet4Database({{"Other", {{"X", Jet4Text}}, {{"x"}}},
                                  {"OrvaneCenters",
                                   {{"ID", Jet4Long}, {"CenterName", Jet4Text}, {"City", Jet4Text}},
                                   {{"3", "Harlow", "S\xE8te"}, {"7", "Kell Yard", ""}, {"12", "", "Ost"}}}});
    const plat::TableRows t = plat::MdbTableSource().read(file.string(), "orvanecenters");
    EXPECT_EQ(t.columns, (std::vector<std::string>{"ID", "CenterName", "City"}));
    EXPECT_EQ(t.rows, (std::vector<std::vector<std::string>>{
                          {"3", "Harlow", "S\xE8te"}, {"7", "Kell Yard", ""}, {"12", "", "Ost"}}));
    try {
        plat::MdbTableSource().read(file.string(), "FWD Calibration History");
        FAIL() << "read";
    } catch (const plat::TableError& e) {
        EXPECT_EQ(e.cause(), "the database has no table \"FWD Calibration History\"");
    }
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
