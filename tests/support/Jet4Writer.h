#pragma once
// A minimal Jet 4 database written from the format notes of the mdbtools package: the
// database definition page, the page of usage maps, the system catalog MSysObjects (its
// table definition always on page 2) and one table definition and data page per table.
// Enough for a reader to find a table by name and read its rows; nothing else (no indexes,
// no long values, one data page per table). Columns are text (UCS-2), whole numbers, or long
// binary values that are always null.
//
//   const std::string bytes = skmtest::Jet4Database({{"OrvaneCenters", {{"ID", Jet4Long}, {"Name", Jet4Text}},
//                                                    {{"3", "Harlow"}, {"7", "Kell"}}}});
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace skmtest {

enum Jet4Type : std::uint8_t { Jet4Int = 0x03, Jet4Long = 0x04, Jet4Text = 0x0A, Jet4Ole = 0x0B };

// Text and long binary columns are stored after the fixed ones.
inline bool jet4Variable(Jet4Type t) { return t == Jet4Text || t == Jet4Ole; }

struct Jet4Column {
    std::string name;
    Jet4Type type;
};

struct Jet4Table {
    std::string name;
    std::vector<Jet4Column> columns;
    std::vector<std::vector<std::string>> rows;  // values as text; an empty text is null
};

namespace jet4 {

constexpr std::size_t kPage = 4096;

inline void put16(std::string& b, std::size_t at, unsigned v) {
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}
inline void put32(std::string& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
inline std::string ucs2(const std::string& ascii) {
    std::string out;
    for (char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

// The page header's region is kept "encrypted" with RC4 under a fixed key.
inline void rc4(std::string& b, std::size_t at, std::size_t n) {
    const unsigned char key[4] = {0xC7, 0xDA, 0x39, 0x6B};
    unsigned char s[256];
    for (int i = 0; i < 256; ++i) s[i] = static_cast<unsigned char>(i);
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + s[i] + key[i % 4]) & 0xFF;
        std::swap(s[i], s[j]);
    }
    for (std::size_t k = 0, i = 0, j = 0; k < n; ++k) {
        i = (i + 1) & 0xFF;
        j = (j + s[i]) & 0xFF;
        std::swap(s[i], s[j]);
        b[at + k] = static_cast<char>(static_cast<unsigned char>(b[at + k]) ^ s[(s[i] + s[j]) & 0xFF]);
    }
}

// One row: the column count, the fixed columns, the variable ones, the end of the data, the
// variable offsets (last first), their count and the null mask.
inline std::string row(const std::vector<Jet4Column>& cols, const std::vector<std::string>& values) {
    std::string fixed, var;
    std::vector<unsigned> varOffsets;
    std::string nullMask((cols.size() + 7) / 8, '\0');
    for (std::size_t c = 0; c < cols.size(); ++c)
        if (c < values.size() && !values[c].empty()) nullMask[c / 8] = static_cast<char>(nullMask[c / 8] | (1 << (c % 8)));
    for (std::size_t c = 0; c < cols.size(); ++c) {
        const std::string v = c < values.size() ? values[c] : std::string();
        if (jet4Variable(cols[c].type)) continue;
        const long long n = v.empty() ? 0 : std::stoll(v);
        const std::size_t size = cols[c].type == Jet4Long ? 4 : 2;
        std::string bytes(size, '\0');
        for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((static_cast<unsigned long long>(n) >> (8 * i)) & 0xFF);
        fixed += bytes;
    }
    const std::size_t varStart = 2 + fixed.size();
    for (std::size_t c = 0; c < cols.size(); ++c) {
        if (!jet4Variable(cols[c].type)) continue;
        varOffsets.push_back(static_cast<unsigned>(varStart + var.size()));
        if (cols[c].type == Jet4Text && c < values.size()) var += ucs2(values[c]);
    }
    std::string r(2, '\0');
    put16(r, 0, static_cast<unsigned>(cols.size()));
    r += fixed + var;
    std::string tail(2 + 2 * varOffsets.size() + 2, '\0');
    put16(tail, 0, static_cast<unsigned>(varStart + var.size()));  // end of the data
    for (std::size_t i = 0; i < varOffsets.size(); ++i) put16(tail, 2 + 2 * (varOffsets.size() - 1 - i), varOffsets[i]);
    put16(tail, tail.size() - 2, static_cast<unsigned>(varOffsets.size()));
    return r + tail + nullMask;
}

// A data page of `tdef`'s rows, stored from the end of the page upwards.
inline std::string dataPage(std::uint32_t tdef, const std::vector<std::string>& rows) {
    std::string p(kPage, '\0');
    p[0] = 0x01;
    p[1] = 0x01;
    put32(p, 4, tdef);
    put16(p, 12, static_cast<unsigned>(rows.size()));
    std::size_t end = kPage;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (end < rows[i].size() + 14 + 2 * rows.size()) throw std::length_error("the rows do not fit one page");
        end -= rows[i].size();
        p.replace(end, rows[i].size(), rows[i]);
        put16(p, 14 + 2 * i, static_cast<unsigned>(end));
    }
    put16(p, 2, static_cast<unsigned>(end - (14 + 2 * rows.size())));
    return p;
}

// A table definition page; `usageRow` names the row (page << 8 | row) of its usage maps.
inline std::string tdefPage(const Jet4Table& t, bool system, std::uint32_t usedRow, std::uint32_t freeRow) {
    std::string p(kPage, '\0');
    p[0] = 0x02;
    p[1] = 0x01;
    std::size_t numVar = 0;
    for (const auto& c : t.columns) numVar += jet4Variable(c.type) ? 1 : 0;
    put32(p, 16, static_cast<std::uint32_t>(t.rows.size()));
    p[40] = static_cast<char>(system ? 0x53 : 0x4E);
    put16(p, 41, static_cast<unsigned>(t.columns.size()));
    put16(p, 43, static_cast<unsigned>(numVar));
    put16(p, 45, static_cast<unsigned>(t.columns.size()));
    put32(p, 55, usedRow);
    put32(p, 59, freeRow);
    std::size_t at = 63;
    unsigned fixedOffset = 0, varIndex = 0;
    for (std::size_t c = 0; c < t.columns.size(); ++c) {
        const Jet4Column& col = t.columns[c];
        const bool fixed = !jet4Variable(col.type);
        p[at] = static_cast<char>(col.type);
        put16(p, at + 5, static_cast<unsigned>(c));
        put16(p, at + 7, fixed ? 0 : varIndex);
        put16(p, at + 9, static_cast<unsigned>(c));
        if (col.type == Jet4Text) put16(p, at + 11, 0x409);  // general sort order
        p[at + 15] = static_cast<char>(fixed ? 0x03 : 0x02);
        put16(p, at + 21, fixed ? fixedOffset : 0);
        const unsigned size = col.type == Jet4Long ? 4 : col.type == Jet4Int ? 2 : col.type == Jet4Text ? 510 : 0;
        put16(p, at + 23, size);
        if (fixed) fixedOffset += size;
        else ++varIndex;
        at += 25;
    }
    for (const auto& col : t.columns) {
        const std::string name = ucs2(col.name);
        put16(p, at, static_cast<unsigned>(name.size()));
        p.replace(at + 2, name.size(), name);
        at += 2 + name.size();
    }
    put16(p, at, 0xFFFF);
    at += 2;
    put32(p, 8, static_cast<std::uint32_t>(at - 8));
    put16(p, 2, static_cast<unsigned>(kPage - at - 8));
    return p;
}

}  // namespace jet4

// The whole file.
inline std::string Jet4Database(const std::vector<Jet4Table>& tables) {
    using namespace jet4;
    // Page 0: the database definition.
    std::string page0(kPage, '\0');
    page0.replace(4, 15, "Standard Jet DB");
    put32(page0, 0x14, 1);  // Jet 4
    rc4(page0, 0x18, 128);  // all zero once decrypted: no database key, no password

    // Pages: 0 definition, 1 usage maps, 2 and 3 the catalog, then 4 + 2k and 5 + 2k table k.
    const std::uint32_t mapsPage = 1;
    std::vector<std::string> maps;
    auto usage = [&](std::uint32_t dataPage) {
        std::string m(6, '\0');
        put32(m, 1, dataPage);  // map type 0: the first page, then one bit a page
        m[5] = 0x01;
        maps.push_back(m);
        return static_cast<std::uint32_t>(mapsPage << 8 | (maps.size() - 1));
    };
    auto freeMap = [&](std::uint32_t dataPage) {
        std::string m(6, '\0');
        put32(m, 1, dataPage);
        maps.push_back(m);
        return static_cast<std::uint32_t>(mapsPage << 8 | (maps.size() - 1));
    };

    Jet4Table catalog{"MSysObjects", {{"Id", Jet4Long}, {"Name", Jet4Text}, {"Type", Jet4Int}, {"Flags", Jet4Long}, {"LvProp", Jet4Ole}}, {}};
    for (std::size_t k = 0; k < tables.size(); ++k)
        catalog.rows.push_back({std::to_string(4 + 2 * k), tables[k].name, "1", "", ""});

    std::vector<std::string> pages(4 + 2 * tables.size());
    pages[0] = page0;
    {
        const std::uint32_t used = usage(3), free = freeMap(3);
        pages[2] = tdefPage(catalog, true, used, free);
        std::vector<std::string> rows;
        for (const auto& r : catalog.rows) rows.push_back(row(catalog.columns, r));
        pages[3] = dataPage(2, rows);
    }
    for (std::size_t k = 0; k < tables.size(); ++k) {
        const auto tdef = static_cast<std::uint32_t>(4 + 2 * k);
        const std::uint32_t used = usage(tdef + 1), free = freeMap(tdef + 1);
        pages[tdef] = tdefPage(tables[k], false, used, free);
        std::vector<std::string> rows;
        for (const auto& r : tables[k].rows) rows.push_back(row(tables[k].columns, r));
        pages[tdef + 1] = dataPage(tdef, rows);
    }
    pages[1] = dataPage(0, maps);
    std::string file;
    for (const auto& p : pages) file += p;
    return file;
}

}  // namespace skmtest
