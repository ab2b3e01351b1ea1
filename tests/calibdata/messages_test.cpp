/*
 * Checks that GetErrorMessage fills a CalibState's ErrMsgNumber, ErrMsgTitle and ErrMsgText
 * exactly for each message number, and that ShowNumberedMessage and ShowErrMsg pass the built
 * message to the message box. A parameterized table of MessageCase rows is the core: each row can
 * adjust a fresh state through its setup function, and the resulting title and text are compared
 * byte for byte while a fake clock is in force. Further tests check that every known number gives
 * a title ending in its three-digit number, and that an unknown number clears only the text. They
 * also check that conversion failures reach the caller after the number is already recorded, and
 * that ErrArgs is never changed. A second table checks the buttons, icon, default button, Help
 * button, help file and help context that reach the fake message box.
 */
#include "calibdata/CalibState.h"
#include "calibdata/ErrorMessages.h"

#include "platform/FakeSeams.h"
#include "platform/Format.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

using namespace calibdata;

namespace {

// One expected message. The name field becomes the gtest case name through the generator passed to
// INSTANTIATE_TEST_SUITE_P, so each row's name must be unique and use only letters, digits and
// underscores.
struct MessageCase {
    const char* name;
    // Passed to GetErrorMessage and expected back unchanged in ErrMsgNumber, including for rows
    // that share a number but differ in setup (103, 104, 113, 203, 220, 221, 300, 303).
    std::int16_t number;
    // A plain function pointer, so the table's lambdas must capture nothing. A null setup leaves
    // the state at its defaults apart from ProgramFolder.
    void (*setup)(CalibState&);
    const char* title;
    const char* text;
};

// A fixture with no members. It only binds MessageCase as the parameter type for TEST_P.
class MessageText : public ::testing::TestWithParam<MessageCase> {};

TEST_P(MessageText, BuildsTitleAndTextByteForByte) {
    const MessageCase& c = GetParam();
    // The fakes stay installed for the whole test. The fixed clock makes the "Today" line of
    // message 112 predictable.
    plat::ScopedFakeSeams fakes;
    fakes.clock.current = {2024, 3, 7, 9, 15, 0};
    // Each case gets a brand-new state, so values set by one row's setup cannot leak into another
    // row.
    auto s = std::make_unique<CalibState>();
    s->ProgramFolder = "/opt/skellmar";
    // Setup runs after the defaults and the folder are set, so a row only states what differs and
    // may override ProgramFolder, as m300Three does.
    if (c.setup) c.setup(*s);
    GetErrorMessage(*s, c.number);
    EXPECT_EQ(s->ErrMsgNumber, c.number);
    EXPECT_EQ(s->ErrMsgTitle, c.title);
    EXPECT_EQ(s->ErrMsgText, c.text);
}

// The table is constant data, built while the program is compiled: the shared tail of the
// noise messages is a literal joined to each text.
#define SKMTEST_NOISE_TAIL                                                                                    \
    " has been detected in the Average Zero calculation.  Carefully review the graphical data that is coming up " \
    "next ...\r\n\r\nPress <OK> to continue ..."

// Each expected text uses "\r\n" line breaks, and its spacing and spelling are exactly what the
// program produces. Any change to a message's wording must be mirrored here character for
// character.
const MessageCase kMessages[] = {
    MessageCase{"m005", 5, nullptr, "Accelerometer Trigger (005)",
                "To determine the accelerometer trigger level, prepare an FWD drop at the LOWEST level to be used in "
                "sensor calibration.\r\n--------------------------------------------------------------\r\nLower FWD "
                "load plate and set up for the drop at the LOWEST drop height to be used in the calibration.\r\n\r\n"
                "Press OK to continue.\r\n\r\nPress Start when ready to perform drop."},
    MessageCase{"m006", 6, nullptr, "Determine Number of Drops per Each Height - HIGH DROP (006)",
                "To determine the number of drops needed at each level, prepare 2 FWD drops (the first drop "
                "from the HIGHEST drop height and the second one from the LOWEST drop height to be used in "
                "sensor calibration).\r\n-----------------------------------------------------------------\r\n"
                "Lower FWD load plate and set up for the drop at the HIGHEST drop height to be used in the "
                "calibration.\r\n\r\nPress OK to continue.\r\n\r\nPress Start when ready to perform drop."},
    MessageCase{"m007", 7, nullptr, "Determine Number of Drops per Each Height - LOW DROP (007)",
                "Set up the FWD for a drop from the LOWEST drop height to be used in sensor calibration.\r\n"
                "\r\nPress OK to continue.\r\n\r\nPress Start when ready to perform drop."},
    MessageCase{"m100", 100, nullptr, "Select the OrvaneCenterConfig.ini File to Be Used in the Review (100)",
                "Please select the OrvaneCenterConfig.ini to be used in this Review.\r\n"
                "\r\nPress <OK> to search for the INI file."},
    MessageCase{"m101", 101, nullptr, "Overwrite existing OrvaneCenterConfig.ini File (101)",
                "Do you really want to read in an updated Calibration Center Configuration file?\r\n"
                "Doing so will overwrite the exisintg file. Please make a back up before proceeding.\r\n"
                "\r\nPress <OK> to read a new INI file or <Cancel> to continue with current INI file."},
    MessageCase{"m102", 102, nullptr, "Need to Finish Setup (102)",
                "The Setup needs to be finished before a PDDX file\r\ncan be created. No data available to "
                "make Calibration file.\r\n\r\nPress <OK> to continue ..."},
    MessageCase{"m106", 106, nullptr, "FWD Data File Does Not Contain Drop Data (106)",
                "The FWD data file did not contain any drop data.\r\nPlease check the data file and try Browse "
                "again. \r\n\r\nPress <OK> to continue."},
    MessageCase{"m110", 110, nullptr, "Please select Interim Calibration (110)",
                "Please select an Interim Calibration before continuing.\r\nSelect from the list by clicking "
                "on any cell. \r\n\r\nPress <OK> to continue."},
    MessageCase{"m120", 120, nullptr, "Reject Drop (120)",
                "Do you really want to reject and repeat this drop?\r\n\r\nClicking on Yes will cause this "
                "drop's data to be lost!"},
    MessageCase{"m170", 170, nullptr, "No change of the Gain Factors (170)",
                "The calculated adjustments are trivial. The calibration \r\n"
                "test is complete, and no change of the Gain Factors shall be made. \r\n"
                "\r\nPress <OK> to continue ..."},
    MessageCase{"m171", 171, nullptr, "Update Gain Factors in FWD (171)",
                "Please update the Calculated Relative Gains in \r\nthe FWD Operating System. \r\n"
                "\r\nPress <OK> to continue ..."},
    MessageCase{"m201", 201, nullptr, "Excessive Load Cell Zero Offset (201)",
                "Be SURE the FWD load plate is NOT on the Load Cell.\r\nRezero the Load Cell using the Signal "
                "Conditioner Auto Balance.\r\n\r\nThen press <OK> to continue ..."},
    MessageCase{"m202", 202, nullptr, "Polarity Issue (202)",
                "The measured voltage has polarity opposite of the required\r\n"
                "polarity.  Be sure you pushed and held the calibration switch\r\n"
                "in the correct direction.\r\nPress <OK> to continue ..."},
    MessageCase{"m204", 204, nullptr, "Cannot Read Interim Calibration File (204)",
                "Cannot read the InterimCal.ddx file.\r\nIt may be corrupted or just incomplete.\r\n"
                "Check file and try again or just read setup data manually.\r\n"
                "\r\nPress <OK> to continue ..."},
    MessageCase{"m206", 206, nullptr, "Load Cell Gain Outside Recommended Limits (206)",
                "Calibration factor for the Load Cell is outside\r\nof the 2 percent limits RECOMMENDED by "
                "the FWD manufacturer.\r\n\r\nCheck the historical results for this load cell carefully."},
    MessageCase{"m207", 207, nullptr, "Sensor Gain Outside Recommended Limits (207)",
                "Calibration factor for the Sensor is outside\r\nof the 2 percent limits RECOMMENDED by the "
                "FWD manufacturer.\r\n\r\nCheck the historical results for this sensor carefully."},
    MessageCase{"m214", 214, nullptr, "Standard Deviation Too Large (214)",
                "The ratio of the standard deviations for one of the Drop Heights is\r\n"
                "greater than the limit of 3.  Examine the data carefully.\r\n"
                "You may need to repeat this calibration step.\r\n\r\nPress <OK> to continue ..."},
    MessageCase{"m215", 215, nullptr, "Need to Finish Setup (215)",
                "Need to read the FWD Configuration and\r\nset up FWD name before trying to write PDDX output.\r\n"
                "\r\nPlease go to Setup from Main Menu\r\n\r\nPress <OK> to continue ..."},
    MessageCase{"m216", 216, nullptr, "Need to Recalibrate the Accelerometer (216)",
                "The accelerometer is out of calibration specifications.\r\nNeed to perform the daily calibration "
                "of the accelerometer.\r\n\r\nWill go to the the Accelerometer Calibration\r\n"
                "\r\nPress <OK> to continue ..."},
    MessageCase{"m250", 250, nullptr, "Number of Sensors in the FWD Data File is Zero (250)",
                "The FWD data file contains no sensor data.\r\nPlease review the FWD file to be sure it contains "
                "the proper data.\r\n\r\nPress <OK> to continue ..."},
    MessageCase{"m252", 252, nullptr, "The Difference in the Relative Trail Gains is Too Large (252)",
                "One or more of the sensors shows a difference in the calculated gains for the two\r\n"
                "relative trials greater than 0.003. Clicking OK will Reject the first two trials.\r\n"
                "If a second attempt also exceeds the allowable difference, the Annual Calibration \r\n"
                "procedure shall be performed as soon as possible.\r\n\r\nClick <OK> to try two new trials "
                "or <Cancel> to review the last relative trial..."},
    MessageCase{"m172", 172, [](CalibState& s) { s.ErrArgs(1) = "Sensor 4 trial gain 1.004"; },
                "Trial Gain Factor for Replacement Sensor (172)",
                "Sensor 4 trial gain 1.004\r\n\r\nPress <OK> to continue ..."},
    MessageCase{"m260", 260, [](CalibState& s) { s.ErrArgs(1) = "Burst of 0.52 g. "; },
                "Initial Burst Reading Problem (260)",
                "Burst of 0.52 g. Make sure the stand is properly supported and held and try this drop again."
                "\r\n\r\nClick <OK> to continue..."},
    MessageCase{"m010", 10, [](CalibState& s) { s.NumberDropsPerLoadLevel = 6; },
                "Minimum Number of Drops per Drop Height (010)",
                "The calculated minimum number of drops is 6.\r\nMore drops may be done if desired.\r\n\r\n"
                "Press <OK> to accept or <Cancel> to try again."},
    MessageCase{"m012", 12, nullptr, "Attach Reference Load Cell (012)",
                "If planning to do a FWD Load Cell calibration,\r\ngo ahead and remove the acceleromter cable and "
                "hook\r\nup the Reference Load Cell.\r\n\r\nPress <OK> to continue..."},
    MessageCase{"m103English", 103, [](CalibState& s) { s.EnglishUnits = true; s.NoiseLimit = 4; },
                "Excess Noise in the Load Cell Average Zero Array (103)",
                "Noise in excess of 04 pounds" SKMTEST_NOISE_TAIL},
    MessageCase{"m103Metric", 103, [](CalibState& s) { s.NoiseLimit = 4; },
                "Excess Noise in the Load Cell Average Zero Array (103)",
                "Noise in excess of 0.018 kN" SKMTEST_NOISE_TAIL},
    MessageCase{"m113English", 113, [](CalibState& s) { s.EnglishUnits = true; s.NoiseLimit = 4; },
                "Excess noise in the Zero Adjustment Array (113)", "Noise in excess of 0.16 mils" SKMTEST_NOISE_TAIL},
    MessageCase{"m113Metric", 113, [](CalibState& s) { s.NoiseLimit = 4; },
                "Excess noise in the Zero Adjustment Array (113)", "Noise in excess of 4.0 microns" SKMTEST_NOISE_TAIL},
    MessageCase{"m104B", 104,
                [](CalibState& s) {
                    // Selecting the B position turns the title into "+/- B". The m104A row, with
                    // no setup, shows the A wording with zero voltages and an empty gain after
                    // "on".
                    s.UseBCalPosition = true;
                    // The expected numbers agree with 2.5 − 0.0105 = 2.4895 shown to three
                    // decimals as 2.490, and with 2.6 − 0.1 = 2.5 shown as the reference 2.500.
                    s.FirstCalReading = 2.5f;
                    s.SignalConditionerReading = 0.0105f;
                    s.ReferenceLoadCellPlusVoltage = 2.6;
                    s.ReferenceLoadCellMinusVoltage = 0.1;
                    // The gain string is inserted verbatim after "EXACTLY\r\non ".
                    s.ReferenceLoadCellGain = "x10";
                },
                "Error in +/- B readings (104)",
                "A difference of 2.490 v. was measured.  This differs from the\r\nreference value 2.500 v. by more "
                "than the limit of 0.5% and 10 mv.\r\nBe sure the 2310 Signal Conditioner is properly warmed up!\r\n"
                "Verify that the signal conditioner gain knob is set EXACTLY\r\non x10.\r\n\r\nDo you wish to "
                "Repeat the zero check and gain setting\r\nverifications? You may press <No>  to exit to the Main "
                "Menu"},
    MessageCase{"m104A", 104, nullptr, "Error in +/- A readings (104)",
                "A difference of 0.000 v. was measured.  This differs from the\r\nreference value 0.000 v. by more "
                "than the limit of 0.5% and 10 mv.\r\nBe sure the 2310 Signal Conditioner is properly warmed up!\r\n"
                "Verify that the signal conditioner gain knob is set EXACTLY\r\non .\r\n\r\nDo you wish to "
                "Repeat the zero check and gain setting\r\nverifications? You may press <No>  to exit to the Main "
                "Menu"},
    MessageCase{"m105", 105, nullptr, "Calibration Folder Already Exists (105)",
                "The folder already exists.\r\nBe sure to save any calibrations with a new name\r\n or you may "
                "overwrite existing data.\r\nPress <OK> to continue."},
    MessageCase{"m112", 112, [](CalibState& s) { s.ReferenceLoadCellCalibrationDate = {2022, 11, 4, 0, 0, 0}; },
                "Reference Load Cell Calibration Out of Date (112)",
                "Most recent load cell calibration: 04-Nov-2022\r\n                            Today:07-Mar-2024"
                "\r\n\r\nThe most recent calibration of the reference load cell was performed\r\nmore than 1 year "
                "ago!  The reference load cell must be recalibrated\r\nas soon as possible.  Continue with today's "
                "work.\r\nPress <OK> to continue."},
    MessageCase{"m150FromArgs", 150, [](CalibState& s) { s.ErrArgs(1) = "FWD name"; },
                "Error reading the FWD History (150)",
                "The FWD name does not match the FWD name in the file\r\nBe sure the data are for the same FWD ..."
                "\r\n\r\nPress <OK> to continue ..."},
    MessageCase{"m160", 160, nullptr, "Approve Load Cell Sequence ONLY (160)",
                "Do you really only want to perform Load Cell Calibration?\r\nClicking <YES> will force you to "
                "redetermine the number\r\nof drops to perform deflection sensor calibration!\r\n"},
    MessageCase{"m173", 173, [](CalibState& s) { s.ErrArgs(1) = "Sensor 3 gain 1.002"; },
                "Gain Factor for Replacement Sensor (173)",
                "Sensor 3 gain 1.002\r\nPlease update its Relative Gain in the FWD Operating System. \r\n\r\n"
                "Press <OK> to continue ..."},
    MessageCase{"m203Four", 203, [](CalibState& s) { s.NumberLoadLevels = 4; }, "Too Many Drops Needed (203)",
                "The number of drops needed to ensure the error on the gain\r\nis less than 0.3% is more than 10."
                "\r\nTry moving the FWD closer to obtain higher peak deflections.\r\n\r\nPress <OK> to continue ..."},
    MessageCase{"m203Five", 203, [](CalibState& s) { s.NumberLoadLevels = 5; }, "Too Many Drops Needed (203)",
                "The number of drops needed to ensure the error on the gain\r\nis less than 0.3% is more than 10."
                "\r\nTry moving the FWD closer to obtain higher peak deflections\r\nor go to four (4) drop heights."
                "\r\n\r\nPress <OK> to continue ..."},
    MessageCase{"m210", 210,
                [](CalibState& s) {
                    // Both voltages appear to three decimals: this reading shows as 0.124 and the
                    // stored zero of −0.0125 shows as −0.013.
                    s.SignalConditionerReading = 0.1235f;
                    s.ReferenceLoadCellUnbalancedZero = -0.0125;
                },
                "Unbalanced Zero (210)",
                "The Reference Load Cell has a measured unbalanced zero of 0.124 v.\r\nThis differs from the "
                "stored value of -0.013 v. by more than the\r\nlimit of 5.0% or 100 mv.  Verify that the Signal "
                "Conditioner Gain and\r\nExcitation are correctly set, that the Excitation switch is ON,\r\nand that "
                "the FWD load plate is up, then ...\r\n\r\nPress <OK> to continue."},
    MessageCase{"m211B", 211,
                [](CalibState& s) {
                    // The B position selects the "+/-B switch" wording, and the reading of 1.5
                    // appears as 1.500 v.
                    s.UseBCalPosition = true;
                    s.SignalConditionerReading = 1.5f;
                },
                "Shunt Switch Not Set to Neutral Position (211)",
                "The Reference Load Cell has a measured unbalanced zero of 1.500 v.\r\nThis may be due to the "
                "+/-B switch not being in the neutral position.\r\nIt may also occur if the load plate is already "
                "down on the load cell. \r\nVerify that the Signal Conditioner +/-B switch\r\nis in the neutral "
                "position, then ...\r\n\r\nPress <OK> to continue."},
    MessageCase{"m212", 212, nullptr, "Excess Standard Error (212)",
                "The Standard Error of the Adjustment Factor is greater than the\r\nnormal limit of \xB1"
                "0.0020.  This suggests that there is an excessive\r\namount of data scatter.  Check the graphical "
                "display carefully.\r\n\r\nYou may need to repeat the calibration of this sensor."},
    MessageCase{"m220English", 220,
                [](CalibState& s) {
                    // CurrentLoadLevel counts from 1 while LoadLevelStats rows count from 0:
                    // Height 2 reads row 1. Column 0 holds the average and column 1 the variation.
                    s.EnglishUnits = true;
                    // In English units the variation 0.345 shows with two decimals as 0.35 mils,
                    // and the average 10.0 shows as 10.00.
                    s.CurrentLoadLevel = 2;
                    s.LoadLevelStats(1, 0) = 10.0;
                    s.LoadLevelStats(1, 1) = 0.345;
                },
                "Excess Drop-to-drop Deflection Variation (220)",
                "The drop-to-drop variation for Height 2 is 0.35 mils.\r\nFor the average deflection of 10.00 the "
                "maximum expected variation is 0.28.\r\n\r\nPlease be sure each drop was at the proper height, "
                "\r\nthe FWD is providing a consistent force, and\r\nthe reference accelerometer is working "
                "properly\r\n\r\nPress <OK> to Continue..."},
    MessageCase{"m220Metric", 220,
                [](CalibState& s) {
                    // In metric units Height 5 reads row 4, the last row these tests use. The
                    // variation 7.25 shows with one decimal as 7.3 microns, and the average shows
                    // as 250.0.
                    s.CurrentLoadLevel = 5;
                    s.LoadLevelStats(4, 0) = 250.0;
                    s.LoadLevelStats(4, 1) = 7.25;
                },
                "Excess Drop-to-drop Deflection Variation (220)",
                "The drop-to-drop variation for Height 5 is 7.3 microns.\r\nFor the average deflection of 250.0 "
                "the maximum expected variation is 7.0.\r\n\r\nPlease be sure each drop was at the proper height, "
                "\r\nthe FWD is providing a consistent force, and\r\nthe reference accelerometer is working "
                "properly\r\n\r\nPress <OK> to Continue..."},
    MessageCase{"m221English", 221,
                [](CalibState& s) {
                    // English load figures mix precisions: the variation shows with three decimals
                    // (12.3456 becomes 12.346 pounds) and the average with one (9000.0).
                    s.EnglishUnits = true;
                    s.CurrentLoadLevel = 1;
                    s.LoadLevelStats(0, 0) = 9000.0;
                    s.LoadLevelStats(0, 1) = 12.3456;
                },
                "Excess Drop-to-drop Load Variation (221)",
                "The drop-to-drop variation for Height 1 is 12.346 pounds.\r\nFor the average load of 9000.0 the "
                "maximum expected variation is 225.0.\r\n\r\nPlease be sure each drop was at the proper height "
                "and be sure\r\nthe FWD is providing a consistent force, and\r\nthe reference load cell is working "
                "properly\r\n\r\nPress <OK> to Continue..."},
    MessageCase{"m221Metric", 221,
                [](CalibState& s) {
                    // Metric loads use three decimals throughout: 0.05 becomes 0.050 kN and 40.0
                    // becomes 40.000.
                    s.CurrentLoadLevel = 3;
                    s.LoadLevelStats(2, 0) = 40.0;
                    s.LoadLevelStats(2, 1) = 0.05;
                },
                "Excess Drop-to-drop Load Variation (221)",
                "The drop-to-drop variation for Height 3 is 0.050 kN.\r\nFor the average load of 40.000 the "
                "maximum expected variation is 1.000.\r\n\r\nPlease be sure each drop was at the proper height "
                "and be sure\r\nthe FWD is providing a consistent force, and\r\nthe reference load cell is working "
                "properly\r\n\r\nPress <OK> to Continue..."},
    MessageCase{"m251", 251,
                [](CalibState& s) {
                    // The text derives "Drops Needed = 35" as 5 times the 7 sensors, and reports
                    // NumberDropsPerLoadLevel as the drops in the file.
                    s.NumberDropsPerLoadLevel = 30;
                    s.NumberOfDeflectionSensors = 7;
                },
                "The Number of Drops in the FWD Data File is Incorrect (251)",
                "The number of drops in the FWD data file should be 5 times the number of sensors.\r\nPlease "
                "review the FWD file to be sure it contains the proper number of drops.\r\n\r\nDrops in File = 30"
                "\r\n\r\nNumber of Sensors = 7\r\nDrops Needed = 35\r\n\r\nPress <OK> to continue ..."},
    MessageCase{"m270EmptyArg", 270, nullptr, "Error in Calculating Deflection (270)",
                "There was an error in calculating the peak deflection.\r\nPlease repeat this drop.\r\n\r\n"
                "Click <OK> to continue..."},
    MessageCase{"m271NumberArg", 271, [](CalibState& s) { s.ErrArgs(1) = 7; },
                "Large Gap Between Fulcrum and Pulse (271)",
                "7There is more than 5 mSec between the fulcrum and the start of rise.\r\nPlease repeat examine the "
                "drop carefully.\r\n\r\nClick <OK> to continue..."},
    MessageCase{"m300Single", 300,
                [](CalibState& s) {
                    // A count of 1 in ErrArgs(5) gives the singular title and wording, and the
                    // folder shown is ExecutablesFolder. ErrArgs(2) appears as its own name
                    // followed by its description.
                    s.ErrArgs(2) = "Velkorn";
                    s.ErrArgs(5) = 1;
                    s.ExecutablesFolder = "/opt/skellmar/bin";
                },
                "Missing Critical File (300)",
                "The following file is missing from the program directory: \r\n/opt/skellmar/bin\r\n\r\n"
                "\t\x95Velkorn - FWD file conversion software \r\n\r\nPlease copy the file into this directory "
                "before continuing.\r\nExecution will terminate."},
    MessageCase{"m300Three", 300,
                [](CalibState& s) {
                    // The trailing separator on ProgramFolder does not appear in the folder line
                    // of the text.
                    s.ProgramFolder = "/opt/skellmar/";
                    // ErrArgs(1) is listed with ".ini" appended. ErrArgs(2), left empty,
                    // contributes no line. ErrArgs(3) and ErrArgs(4) only have to be non-empty or
                    // non-zero to add their fixed file lines; the "x" itself never appears.
                    s.ErrArgs(1) = "OrvaneCenterConfig";
                    s.ErrArgs(2) = "";
                    s.ErrArgs(3) = "x";
                    s.ErrArgs(4) = 1;
                    // The count is accepted as the string "3" and gives the plural wording. In the
                    // expected text, "\x95" is closed before "CertificateTemplate" because C is a
                    // hex digit and would otherwise become part of the escape.
                    s.ErrArgs(5) = "3";
                },
                "Missing Critical Files (300)",
                "The following files are missing from the program directory: \r\n/opt/skellmar\r\n\r\n"
                "\t\x95OrvaneCenterConfig.ini - center configuration file \r\n"
                "\t\x95"
                "CertificateTemplate.rtf - calibration certificate template\r\n"
                "\t\x95'FWD Calibration History.mdb' - FWD Calibration History database \r\n"
                "\r\nPlease copy the files into this directory before continuing.\r\nExecution will terminate."},
    MessageCase{"m302", 302,
                [](CalibState& s) {
                    // The expected text shows each stored value less one, to two decimals: 5.456
                    // becomes 4.46g and −5.2 becomes −6.20g.
                    s.MaxAcceleration = 5.456;
                    s.MinAcceleration = -5.2;
                },
                "Acceleration Outside Acceptable Limits (302)",
                "The maximum relative acceleration of the drop was 4.46g.\r\nThe minimum relative acceleration of "
                "the drop was -6.20g.\r\nThe allowable range is +3.9 to -5.9 g.\r\n\r\nCheck to be sure the FWD "
                "load pulse is not too short, or \r\nMove the FWD away from the ball joint if possible, or\r\nLower "
                "the forces on the FWD. \r\n\r\nYou should not use this data!!!\r\nPlease reject!!"},
    MessageCase{"m303Pounds", 303,
                [](CalibState& s) {
                    // In this message MaxAcceleration carries the peak load. Units spelled exactly
                    // "pound-force" keep the value in pounds with a thousands separator, so 24000
                    // shows as 24,000.
                    s.ReferenceLoadCellUnits = "pound-force";
                    s.MaxAcceleration = 24000;
                },
                "Peak Load Above Acceptable Limits (303)",
                "The maximum load of the drop was 24,000 pound-force.\r\nThe allowable maximum is 23,500 "
                "pound-force\r\nCheck to be sure the FWD loads are set up properly.\r\n\r\nYou should not use this "
                "data!!!\r\nPlease reject!!"},
    MessageCase{"m303OtherCapitals", 303,
                [](CalibState& s) {
                    // The unit match is case-sensitive: "Pound-Force" is not taken as pounds, so
                    // the value is converted and shown in kN to one decimal against the 105 kN
                    // limit.
                    s.ReferenceLoadCellUnits = "Pound-Force";
                    s.MaxAcceleration = 24000;  // pound-force: 106.7568 kN
                },
                "Peak Load Above Acceptable Limits (303)",
                "The maximum load of the drop was 106.8 kN.\r\nThe allowable maximum is 105 kN\r\nCheck to be sure "
                "the FWD loads are set up properly.\r\n\r\nYou should not use this data!!!\r\nPlease reject!!"},
    MessageCase{"m303Kilonewton", 303,
                [](CalibState& s) {
                    // With "kN" units the stored value is still converted as if it were
                    // pound-force. The result shown to one decimal is 105.0, which equals the
                    // limit shown.
                    s.ReferenceLoadCellUnits = "kN";
                    s.MaxAcceleration = 23605;  // pound-force: 104.99976 kN, shown as the 105 kN limit
                },
                "Peak Load Above Acceptable Limits (303)",
                "The maximum load of the drop was 105.0 kN.\r\nThe allowable maximum is 105 kN\r\nCheck to be sure "
                "the FWD loads are set up properly.\r\n\r\nYou should not use this data!!!\r\nPlease reject!!"},
    MessageCase{"m304", 304, nullptr, "Cannot Read Interim Calibration File (304)",
                "Cannot read the InterimCal.ddx file.\r\nIt may be corrupted or just incomplete.\r\nCheck file and "
                "start Skellmar again\r\n\r\nSkellmar will now close..."},
};

// The generator names each instance after the row's name field, such as
// Table/MessageText.BuildsTitleAndTextByteForByte/m104B, and gtest rejects duplicate names.
INSTANTIATE_TEST_SUITE_P(
    Table, MessageText,
    ::testing::ValuesIn(kMessages),
    [](const ::testing::TestParamInfo<MessageCase>& info) { return std::string(info.param.name); });

#undef SKMTEST_NOISE_TAIL

// Every message of the table has a title ending in its number in three digits and a text.
TEST(MessageTable, EveryNumberHasTitleAndText) {
    // These are the known message numbers. The table above covers the same set of numbers, several
    // of them with more than one row.
    const std::int16_t numbers[] = {5,   6,   7,   10,  12,  100, 101, 102, 103, 104, 105, 106, 110, 112, 113, 120,
                                    150, 160, 170, 171, 172, 173, 201, 202, 203, 204, 206, 207, 210, 211, 212, 214,
                                    215, 216, 220, 221, 250, 251, 252, 260, 270, 271, 300, 302, 303, 304};
    // Fixes the count, so adding or dropping a number from the list has to be deliberate.
    ASSERT_EQ(std::size(numbers), 46u);
    // Keeps the seams faked for messages that consult them, such as 112 with its "Today" line.
    plat::ScopedFakeSeams fakes;
    auto s = std::make_unique<CalibState>();
    // Load level 1 has a LoadLevelStats row, so 220 and 221 can build their text here instead of
    // throwing as they do at level 0.
    s->CurrentLoadLevel = 1;
    for (std::int16_t n : numbers) {
        // Resetting the title before every call catches a number that leaves the previous title in
        // place, because "previous" cannot end in "(nnn)".
        s->ErrMsgTitle = "previous";
        GetErrorMessage(*s, n);
        char suffix[16];
        // "%03d" pads to three digits, so 5 gives "(005)" and 303 gives "(303)".
        std::snprintf(suffix, sizeof suffix, "(%03d)", n);
        const std::string& t = s->ErrMsgTitle;
        // Asserting the length first keeps substr from throwing std::out_of_range on a title
        // shorter than the five-character suffix.
        ASSERT_GE(t.size(), 5u) << n;
        EXPECT_EQ(t.substr(t.size() - 5), suffix) << n;
        EXPECT_FALSE(s->ErrMsgText.empty()) << n;
    }
}

// A number the table does not hold: the number is kept, the text is empty and the
// previous title stays.
TEST(MessageTable, UnknownNumberClearsTextAndKeepsTitle) {
    auto s = std::make_unique<CalibState>();
    // The list covers zero, gaps between known numbers, values just outside the known range, a
    // negative number and the int16 maximum. The literals are int, hence the cast when each one is
    // passed.
    for (std::int16_t n : {0, 8, 11, 99, 109, 305, -1, 32767}) {
        SCOPED_TRACE(testing::Message() << "message " << n);
        // Building a known message first gives a known title, so the test can show that the
        // unknown number leaves it untouched.
        GetErrorMessage(*s, 12);
        const std::string title = s->ErrMsgTitle;
        GetErrorMessage(*s, static_cast<std::int16_t>(n));
        EXPECT_EQ(s->ErrMsgNumber, n);
        EXPECT_EQ(s->ErrMsgText, "");
        EXPECT_EQ(s->ErrMsgTitle, title) << n;
    }
}

// The optional third argument names the mismatched item, and it appears in both places in the
// text. The m150FromArgs row gets the same effect through ErrArgs(1).
TEST(MessageTable, HistoryMessageNamesTheItemTwice) {
    auto s = std::make_unique<CalibState>();
    GetErrorMessage(*s, 150, "FWD Serial Number");
    EXPECT_EQ(s->ErrMsgText,
              "The FWD Serial Number does not match the FWD Serial Number in the file\r\nBe sure the data are for the "
              "same FWD ...\r\n\r\nPress <OK> to continue ...");
}

// Values that cannot be turned into text reach the caller; the number is set first.
TEST(MessageTable, FailuresReachTheCaller) {
    auto s = std::make_unique<CalibState>();
    // Levels are 1-based, so level 0 asks for a row before the first one. The throw still happens
    // after ErrMsgNumber is set to 220.
    s->CurrentLoadLevel = 0;  // no row for load level 0
    EXPECT_THROW(GetErrorMessage(*s, 220), IndexOutOfRange);
    EXPECT_EQ(s->ErrMsgNumber, 220);
    // Level 6 is past the last row; level 5 works, as m220Metric shows.
    s->CurrentLoadLevel = 6;
    EXPECT_THROW(GetErrorMessage(*s, 221), IndexOutOfRange);
    // A count that is not numeric text fails with TypeMismatchError, whereas the string "3" in
    // m300Three is accepted.
    s->ErrArgs(5) = "several";
    EXPECT_THROW(GetErrorMessage(*s, 300), plat::TypeMismatchError);
    EXPECT_EQ(s->ErrMsgNumber, 300);
}

// The arguments are the caller's: building a message never changes them.
TEST(MessageTable, ArgumentsAreLeftAlone) {
    auto s = std::make_unique<CalibState>();
    s->ErrArgs(1) = "a";
    s->ErrArgs(5) = 2;
    // A full copy of the argument array, compared afterwards with == so that any change to any
    // slot is caught.
    const auto before = s->ErrArgs;
    // Message 300 reads slots 1 through 5 and message 270 has no argument in its text; neither
    // call may write to ErrArgs.
    GetErrorMessage(*s, 300);
    GetErrorMessage(*s, 270);
    EXPECT_TRUE(s->ErrArgs == before);
}

// The buttons, icon and default button hold plat vb* constants. help is whether the Help button is
// expected on the box.
struct ShowCase {
    std::int16_t number;
    int buttons, icon, defaultButton;
    bool help;
};

// Lets gtest print a failing case as "message N" instead of dumping the struct's raw bytes.
void PrintTo(const ShowCase& c, std::ostream* os) { *os << "message " << c.number; }

// A fixture with no members. It binds ShowCase as the parameter type.
class MessageShown : public ::testing::TestWithParam<ShowCase> {};

// The built message goes to the message box with the caller's buttons, icon and default,
// the Help button (except 211, 251 and 270), the program's help file and topic + 10000.
TEST_P(MessageShown, WithHelpButtonAndTopic) {
    const ShowCase& c = GetParam();
    plat::ScopedFakeSeams fakes;
    // One queued answer, which the first box consumes. The test checks that ShowNumberedMessage
    // returns it.
    fakes.box.answers.push_back(plat::vbCancel);
    auto s = std::make_unique<CalibState>();
    s->ProgramFolder = "/opt/skellmar";
    s->HelpFile = s->ProgramFolder / "SkellmarHelp.hlp";
    // Message 251 puts the sensor count into its text, so it is set to a known value here.
    s->NumberOfDeflectionSensors = 7;
    // The classic single style value and the separate form give the same box.
    const int answer = ShowNumberedMessage(*s, c.number, c.buttons + c.icon + c.defaultButton);
    EXPECT_EQ(answer, plat::vbCancel);
    // ShowErrMsg takes no number: it shows the title and text already left in the state by the
    // previous call, and produces the second recorded box.
    ShowErrMsg(*s, c.buttons, c.icon, c.defaultButton);
    // Exactly two boxes: one per call, with nothing else shown in between.
    ASSERT_EQ(fakes.box.asked.size(), 2u);
    EXPECT_EQ(fakes.box.asked[1].buttons, c.buttons);
    EXPECT_EQ(fakes.box.asked[1].icon, c.icon);
    EXPECT_EQ(fakes.box.asked[1].defaultButton, c.defaultButton);
    EXPECT_EQ(fakes.box.asked[1].helpButton, c.help);
    // The first box is compared with the state's title and text, which were built by
    // ShowNumberedMessage before it asked the box.
    const plat::MessageBoxRequest& r = fakes.box.asked[0];
    EXPECT_EQ(r.title, s->ErrMsgTitle);
    EXPECT_EQ(r.text, s->ErrMsgText);
    EXPECT_EQ(r.buttons, c.buttons);
    EXPECT_EQ(r.icon, c.icon);
    EXPECT_EQ(r.defaultButton, c.defaultButton);
    EXPECT_EQ(r.helpButton, c.help);
    EXPECT_EQ(r.helpFile, "/opt/skellmar/SkellmarHelp.hlp");
    // The help context is the message number plus 10000, so message 101 gives topic 10101.
    EXPECT_EQ(r.helpContext, c.number + 10000);
}

// The cases cover each button set that is used, several icons and both default buttons, and the
// three numbers (211, 251, 270) that show no Help button.
const ShowCase kShows[] = {
    ShowCase{101, plat::vbOKCancel,
             plat::vbExclamation, plat::vbDefaultButton2, true},
    ShowCase{104, plat::vbYesNo, plat::vbExclamation, plat::vbDefaultButton1,
             true},
    ShowCase{160, plat::vbYesNo, plat::vbQuestion,
             plat::vbDefaultButton2, true},
    ShowCase{211, plat::vbOKOnly, plat::vbCritical, plat::vbDefaultButton1,
             false},
    ShowCase{251, plat::vbOKOnly, plat::vbCritical, plat::vbDefaultButton1,
             false},
    ShowCase{270, plat::vbOKOnly, plat::vbCritical, plat::vbDefaultButton1,
             false},
    ShowCase{12, plat::vbOKOnly, plat::vbNoIcon, plat::vbDefaultButton1, true},
};

INSTANTIATE_TEST_SUITE_P(
    Table, MessageShown,
    ::testing::ValuesIn(kShows),
    skmtest::CaseName());

}  // namespace
