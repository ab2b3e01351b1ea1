#pragma once
// Recording spies of the shell's own links (a page header as Clone sees it, the board's
// stop), writing into the same log as the recording pages of tests/support.
#include "shell/Clone.h"
#include "shell/PageLinks.h"
#include "tests/support/RecordingPages.h"

#include <string>

namespace shelltest {

using skmtest::Log;

struct RecBoard : shell::BoardLink {
    Log& log;
    explicit RecBoard(Log& l) : log(l) {}
    void StopAcq() override { log.push_back("frmKUSB.StopAcq"); }
};

// A header as Clone sees it: logs each write it receives.
struct RecHeader : shell::CloneHeader {
    Log& log;
    explicit RecHeader(Log& l) : log(l) {}
    void setBoardName(const std::string& t) override { log.push_back("header.BoardName=" + t); }
    void setProcedureName(const std::string& t) override { log.push_back("header.ProcedureName=" + t); }
    void setFWDOwnerName(const std::string& t) override { log.push_back("header.FWDOwnerName=" + t); }
    void setFWDNameCtrl(const std::string& t) override { log.push_back("header.FWDNameCtrl=" + t); }
};

}  // namespace shelltest
