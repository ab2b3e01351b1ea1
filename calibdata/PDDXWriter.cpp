/*
 * Turns a data set into its PDDX text and writes that text to disk. PDDXText sizes one buffer from
 * every section's OutputSize and lets the data set write itself into it. WritePDDXFile builds the
 * whole text first. It reuses the spelling of an existing file whose name differs only in case,
 * writes atomically, and reports a failure in a message box instead of throwing.
 */
#include "calibdata/PDDXWriter.h"

#include "platform/FileSystem.h"
#include "platform/LineEnd.h"
#include "platform/Seams.h"

#include <filesystem>
#include <system_error>

namespace calibdata {

std::string PDDXText(const PDDXFile& pddx) {
    std::string out;
    // Room for every line at once: large data sets would otherwise regrow many times.
    std::size_t size = 0;
    for (const PDDXSection& s : pddx.Sections()) size += s.OutputSize();
    out.reserve(size);
    pddx.PDDX_Output(out);
    return out;
}

void WritePDDXFile(const PDDXFile& pddx, const std::string& path) {
    if (path.empty()) return;
    std::string text = PDDXText(pddx);
    try {
        std::filesystem::path target(path);
        std::error_code ec;
        std::filesystem::path folder = target.parent_path();
        // A bare file name has an empty parent path. Taking "." lets the case lookup run in the
        // current folder.
        if (folder.empty()) folder = ".";
        if (std::filesystem::is_directory(folder, ec) && target.has_filename())
            target = plat::resolveNoCase(target.parent_path(), target.filename().string());
        plat::writeFileAtomic(target, text);
    } catch (const plat::FileError& e) {
        plat::MsgBox("Unable to create PDDX file:" + plat::kCrLf + path + plat::kCrLf + e.description(), plat::vbOKOnly,
                     plat::appTitle());
    } catch (const std::exception& e) {
        plat::MsgBox("Unable to create PDDX file:" + plat::kCrLf + path + plat::kCrLf + e.what(), plat::vbOKOnly, plat::appTitle());
    }
}

}  // namespace calibdata
