#pragma once
// A program's PDDX template written out by hand, row by row, and the check of a fresh data
// set against it: every element in order with its section, key, data type and initial value.
#include "calibdata/PDDXModel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace skmtest {

struct TemplateRow {
    const char* section;
    const char* key;
    std::int32_t type;
    const char* value;
};

inline void ExpectTemplate(const calibdata::PDDXFile& f, std::span<const TemplateRow> rows) {
    std::vector<TemplateRow> got;
    for (const calibdata::PDDXSection& s : f.Sections()) {
        EXPECT_EQ(s.Parent(), &f);
        for (const calibdata::PDDXElement& e : s.Elements()) {
            EXPECT_EQ(e.Parent(), &s);
            EXPECT_FALSE(e.Flagged());
            got.push_back({s.Handle().c_str(), e.Handle().c_str(), e.DataType(), e.Value().c_str()});
        }
    }
    ASSERT_EQ(got.size(), rows.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE("element " + std::to_string(i + 1) + ": " + rows[i].key);
        EXPECT_STREQ(got[i].section, rows[i].section);
        EXPECT_STREQ(got[i].key, rows[i].key);
        EXPECT_EQ(got[i].type, rows[i].type);
        EXPECT_STREQ(got[i].value, rows[i].value);
    }
}

}  // namespace skmtest
