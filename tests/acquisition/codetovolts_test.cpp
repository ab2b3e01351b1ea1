// A/D codes to volts for both encodings, and 16-bit codes as unsigned values.
#include "acquisition/CodeToVolts.h"
#include "acquisition/EmulatedBoard.h"
#include "acquisition/MemoryBufferLibrary.h"

#include <gtest/gtest.h>

namespace {

// One table row: the converter's bit count, its lo..hi voltage range, the encoding, a raw code and
// the volts it must give.
struct CodeCase {
    const char* name;
    int bits;
    double lo, hi;
    int encoding;
    std::int64_t code;
    double volts;
};

// Lets gtest print a failing row by its name instead of its raw bytes.
void PrintTo(const CodeCase& c, std::ostream* os) { *os << c.name; }

class CodeToVoltsTable : public ::testing::TestWithParam<CodeCase> {};

TEST_P(CodeToVoltsTable, GivesTheVoltageOfTheCode) {
    const CodeCase& c = GetParam();
    acq::AdcFormat f{c.bits, c.lo, c.hi, c.encoding};
    EXPECT_NEAR(CodeToVolts(f, c.code), c.volts, 1e-9) << c.name;
}

constexpr int OB = acq::kOffsetBinary;
constexpr int TC = acq::kTwosComplement;

// For 16 bits over -10..10 V one step is 20/65536 = 0.000305176 V. Offset binary gives lo + code ×
// step, so 65535 gives 9.999694824. Two's complement reads codes above 32767 as negative: 65535 is
// -1 step, 32768 is -32768 steps = -10 V, and 65537 is masked to 1. At 12 bits over 0..10 V one
// step is 0.002441406, and two's complement 0 sits mid-range at 5 V.
constexpr CodeCase kCodeCases[] = {
        CodeCase{"offset binary 0 is the low end", 16, -10, 10, OB, 0, -10.0},
        CodeCase{"offset binary mid-scale is 0 V", 16, -10, 10, OB, 32768, 0.0},
        CodeCase{"offset binary full scale", 16, -10, 10, OB, 65535, 9.999694824},
        CodeCase{"offset binary one step", 16, -10, 10, OB, 1, -9.999694824},
        CodeCase{"two's complement 0 is mid-range", 16, -10, 10, TC, 0, 0.0},
        CodeCase{"two's complement 65535 is minus one step", 16, -10, 10, TC, 65535, -0.000305176},
        CodeCase{"two's complement largest positive", 16, -10, 10, TC, 32767, 9.999694824},
        CodeCase{"two's complement 32768 is the low end", 16, -10, 10, TC, 32768, -10.0},
        CodeCase{"two's complement code above 16 bits is masked", 16, -10, 10, TC, 65536 + 1, 0.000305176},
        CodeCase{"offset binary 12 bits unipolar", 12, 0, 10, OB, 4095, 9.997558594},
        CodeCase{"two's complement 12 bits unipolar centres on 5 V", 12, 0, 10, TC, 0, 5.0},
        CodeCase{"offset binary 24 bits", 24, -10, 10, OB, 1 << 23, 0.0}};

INSTANTIATE_TEST_SUITE_P(BothEncodings, CodeToVoltsTable, ::testing::ValuesIn(kCodeCases), skmtest::CaseName());

// The board overload takes the encoding from the device, so the same code 65535 gives one step
// below 0 V in two's complement and near full scale in offset binary.
TEST(CodeToVolts, ReadsTheDevicesFormat) {
    acq::MemoryBufferLibrary lib;
    acq::EmulatedBoard board(lib);
    board.setEncoding(acq::kTwosComplement);
    EXPECT_NEAR(CodeToVolts(board, 65535), -0.000305176, 1e-9);
    board.setEncoding(acq::kOffsetBinary);
    EXPECT_NEAR(CodeToVolts(board, 65535), 9.999694824, 1e-9);
}

TEST(CodeToVolts, EmulatedCodesComeBackAsTheirVolts) {
    acq::MemoryBufferLibrary lib;
    acq::EmulatedBoard board(lib);
    for (int enc : {OB, TC}) {
        board.setEncoding(enc);
        for (double v : {-10.0, -2.5, 0.0, 1.0025, 9.9}) {
            // A round trip may be off by at most one 16-bit step of the 20 V range.
            EXPECT_NEAR(CodeToVolts(board, board.voltsToCode(v)), v, 20.0 / 65536) << enc << " " << v;
        }
    }
}

TEST(Int2Lng, NegativeCodesBecomeUnsigned) {
    struct {
        std::int16_t in;
        std::int32_t out;
    } cases[] = {{0, 0}, {1, 1}, {32767, 32767}, {-1, 65535}, {-32768, 32768}};
    // A negative 16-bit value comes back as value + 65536, for example -1 gives 65535 and -32768
    // gives 32768; non-negative values pass through.
    for (auto c : cases) EXPECT_EQ(acq::Int2Lng(c.in), c.out) << c.in;
}

}  // namespace
