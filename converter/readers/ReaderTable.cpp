// The readers by type code. A reader of a further format adds its row here; the conversion
// itself (GetDataNow) never changes.
#include "converter/ConverterReader.h"
#include "converter/readers/F25Reader.h"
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
};

}  // namespace

std::unique_ptr<ConverterReader> MakeReader(std::int32_t fileType) {
    for (const ReaderRow& row : kReaders)
        if (toCode(row.type) == fileType) return row.make();
    return nullptr;
}

}  // namespace velkorn
