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

struct ReaderRow {
    ConverterFileType type;
    std::unique_ptr<ConverterReader> (*make)();
};

constexpr ReaderRow kReaders[] = {
    {ConverterFileType::PDDX, &MakePDDXFileReader},
    {ConverterFileType::DynatestF25, &MakeF25Reader},
    {ConverterFileType::DynatestF20, &MakeF20Reader},
    {ConverterFileType::CarlBroFWD, &MakeCarlBroFwdReader},
    {ConverterFileType::CarlBroIni, &MakeCarlBroIniReader},
    {ConverterFileType::JilsDat, &MakeJilsDatReader},
    {ConverterFileType::JilsPar, &MakeJilsParReader},
    {ConverterFileType::KuabFwd, &MakeKuabFwdReader},
    {ConverterFileType::KuabIni, &MakeKuabIniReader},
    {ConverterFileType::JilsCfg, &MakeJilsCfgReader},
};

}  // namespace

std::unique_ptr<ConverterReader> MakeReader(std::int32_t fileType) {
    for (const ReaderRow& row : kReaders)
        if (toCode(row.type) == fileType) return row.make();
    return nullptr;
}

}  // namespace velkorn
