// The readers by type code. A reader of a further format adds its row here; the conversion
// itself (GetDataNow) never changes.
#include "converter/ConverterReader.h"
#include "converter/readers/CarlBroReaders.h"
#include "converter/readers/F20Reader.h"
#include "converter/readers/F25Reader.h"
#include "converter/readers/JilsReaders.h"
#include "converter/readers/KuabReaders.h"
#include "converter/readers/PDDXFileReader.h"

#include "calibdata/ConverterFileType.h"

namespace velkorn {

namespace {

// Pairs a file type with the function that builds a new reader for that format.
struct ReaderRow {
    calibdata::ConverterFileType type;
    std::unique_ptr<ConverterReader> (*make)();
};

// MakeReader scans these rows from the top, so if two rows ever carried the same type only the
// first one would be used.
constexpr ReaderRow kReaders[] = {
    {calibdata::ConverterFileType::PDDX, &MakePDDXFileReader},
    {calibdata::ConverterFileType::DynatestF25, &MakeF25Reader},
    {calibdata::ConverterFileType::DynatestF20, &MakeF20Reader},
    {calibdata::ConverterFileType::CarlBroFWD, &MakeCarlBroFwdReader},
    {calibdata::ConverterFileType::CarlBroIni, &MakeCarlBroIniReader},
    {calibdata::ConverterFileType::JilsDat, &MakeJilsDatReader},
    {calibdata::ConverterFileType::JilsPar, &MakeJilsParReader},
    {calibdata::ConverterFileType::KuabFwd, &MakeKuabFwdReader},
    {calibdata::ConverterFileType::KuabIni, &MakeKuabIniReader},
    {calibdata::ConverterFileType::JilsCfg, &MakeJilsCfgReader},
};

}  // namespace

// Compares each row's type, turned into its integer code by toCode, with fileType and builds a
// reader from the first match. A code with no row gives nullptr. Each call builds a separate
// reader that the caller owns.
std::unique_ptr<ConverterReader> MakeReader(std::int32_t fileType) {
    for (const ReaderRow& row : kReaders)
        if (toCode(row.type) == fileType) return row.make();
    return nullptr;
}

}  // namespace velkorn
