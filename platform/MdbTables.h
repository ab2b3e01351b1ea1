#pragma once
// The table source of the program's Access databases (the centers list, the FWD history),
// read through libmdb. Read only: every row of one table, each value as text. A file is
// opened for the read and closed again; only a regular file (links followed) is opened.
#include "platform/Seams.h"

namespace plat {

class MdbTableSource : public TableSource {
public:
    TableRows read(const std::string& file, const std::string& table) override;
};

}  // namespace plat
