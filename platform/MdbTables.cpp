/*
 * Reads every row of one Access table through libmdb as text. The file is first checked to exist
 * and to be a regular file. It is then opened, its catalog is read, and the named table and its
 * columns are loaded. Each column is bound to a fixed buffer that mdb_fetch_row refills for every
 * row. The handle and the table definition sit in unique_ptrs with deleters, so a TableError
 * thrown at any later step still closes both.
 */
#include "platform/MdbTables.h"

#include "platform/Text1252.h"

// libmdb's header needs glib's declarations first.
#include <glib.h>
#include <mdbtools.h>

#include <filesystem>
#include <algorithm>
#include <memory>
#include <string_view>
#include <system_error>
#include <vector>

namespace plat {

namespace {

struct CloseHandle {
    void operator()(MdbHandle* h) const { mdb_close(h); }
};
struct FreeTable {
    void operator()(MdbTableDef* t) const { mdb_free_tabledef(t); }
};

}  // namespace

TableRows MdbTableSource::read(const std::string& file, const std::string& table) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::exists(file, ec)) throw TableError(file, "the file does not exist");
    if (!fs::is_regular_file(file, ec)) throw TableError(file, "this is not a regular file");

    std::unique_ptr<MdbHandle, CloseHandle> mdb(mdb_open(file.c_str(), MDB_NOFLAGS));
    if (!mdb) throw TableError(file, "the file is not a database that can be read");
    if (!mdb_read_catalog(mdb.get(), MDB_TABLE)) throw TableError(file, "the database's catalog cannot be read");
    // mdb_read_table_by_name takes a non-const char*, so the name is copied into a writable buffer
    // that ends in NUL.
    std::vector<char> name(table.begin(), table.end());
    name.push_back('\0');
    std::unique_ptr<MdbTableDef, FreeTable> def(mdb_read_table_by_name(mdb.get(), name.data(), MDB_TABLE));
    if (!def) throw TableError(file, "the database has no table \"" + table + "\"");
    if (!mdb_read_columns(def.get())) throw TableError(file, "the columns of the table \"" + table + "\" cannot be read");
    mdb_rewind_table(def.get());

    const unsigned int count = def->num_cols;
    TableRows out;
    // Each column gets MDB_BIND_SIZE bytes plus one for a NUL, and lengths[c] receives the byte
    // count of column c at each fetch.
    std::vector<std::vector<char>> values(count, std::vector<char>(MDB_BIND_SIZE + 1, '\0'));
    std::vector<int> lengths(count, 0);
    for (unsigned int c = 0; c < count; ++c) {
        auto* col = static_cast<MdbColumn*>(g_ptr_array_index(def->columns, c));
        out.columns.push_back(utf8ToCp1252(col->name));
        // libmdb numbers bound columns from 1, hence c + 1.
        mdb_bind_column(def.get(), static_cast<int>(c + 1), values[c].data(), &lengths[c]);
    }
    while (mdb_fetch_row(def.get())) {
        std::vector<std::string> row;
        row.reserve(count);
        for (unsigned int c = 0; c < count; ++c) {
            // A length of zero or less gives an empty value, and a length above the buffer is cut
            // to MDB_BIND_SIZE.
            const int n = lengths[c];
            // libmdb hands text over as UTF-8; the program keeps Windows-1252.
            row.push_back(n > 0 ? utf8ToCp1252(std::string_view(values[c].data(),
                                                                static_cast<std::size_t>(std::min(n, MDB_BIND_SIZE))))
                                : std::string());
        }
        out.rows.push_back(std::move(row));
    }
    return out;
}

}  // namespace plat
