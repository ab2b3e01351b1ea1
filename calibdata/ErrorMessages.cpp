/*
 * Turns a message number into a title and text stored on the shared CalibState, then passes that
 * stored pair to the platform message box. Build fills ErrMsgNumber, ErrMsgTitle and ErrMsgText
 * from the state's current readings, units flag and argument array, so those fields must be set
 * before GetErrorMessage runs. ShowErrMsg only reads what the last build left, so a message must
 * be built before it is shown. ShowNumberedMessage does both steps in that order. ErrMsgRequest
 * splits a combined style value into button, icon and default-button fields and adds a help topic
 * taken from the stored message number.
 */
#include "calibdata/ErrorMessages.h"

#include "calibdata/CalibState.h"
#include "calibdata/Units.h"
#include "platform/Format.h"
#include "platform/LineEnd.h"

#include <charconv>
#include <system_error>

namespace calibdata {

namespace {

using plat::kCrLf;

// A single-precision reading as the operator saw it: its shortest decimal form, so that
// a reading of 0.1235 V rounds to 0.124 and not, through the float's binary tail, to 0.123.
double ReadingValue(float value) {
    // to_chars with no precision writes the fewest digits that read back as the same float.
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    // If the digits do not fit, the float is widened as it is, binary tail included.
    if (ec != std::errc()) return static_cast<double>(value);
    double d = 0;
    // Parsing those digits as a double keeps the decimal the float was read from; the result code
    // is unchecked because the text was just written by to_chars.
    std::from_chars(buf, end, d);
    return d;
}

// Whole numbers go through plat::CStr with no pattern, so they show no separators or padding.
std::string Whole(long long n) { return plat::CStr(n); }

// The value of message 300's count and the other numeric comparisons.
bool MoreThanOneFile(const CalibState& s) { return s.ErrArgs(5).number() > 1; }

// Builds message 300's text: which files are listed comes from arguments 1 to 4, while the
// singular or plural wording comes only from argument 5.
std::string MissingFilesText(const CalibState& s) {
    // A blank argument 5 reads as 0 and gives the singular wording; a text that does not read as a
    // number throws from ErrArg::number.
    const bool plural = MoreThanOneFile(s);
    // The executables folder wins when set, otherwise the program folder is quoted; trailing
    // slashes or backslashes are then trimmed down to one character, so a bare root such as "/" is
    // kept.
    std::string folder = (s.ExecutablesFolder.empty() ? s.ProgramFolder : s.ExecutablesFolder).string();
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();

    std::string t = plural ? "The following files are missing from the program directory: "
                           : "The following file is missing from the program directory: ";
    // The folder stands on its own line, followed by a blank line before the list.
    t += kCrLf + folder + kCrLf + kCrLf;
    // Entry k-1 describes the file flagged by argument k.
    static const char* const descriptions[4] = {
        "OrvaneCenterConfig.ini - center configuration file ",
        "Velkorn - FWD file conversion software ",
        "CertificateTemplate.rtf - calibration certificate template",
        "'FWD Calibration History.mdb' - FWD Calibration History database ",
    };
    // Each non-blank argument among 1 to 4 adds its file's line. For example arguments 1 and 3 set
    // with argument 5 equal to 2 give plural wording and two entries, while the same two entries
    // with argument 5 blank get singular wording.
    for (int k = 1; k <= 4; ++k) {
        if (!s.ErrArgs(k).isBlank()) t += std::string("\t\x95") + descriptions[k - 1] + kCrLf;
    }
    t += kCrLf;
    t += plural ? "Please copy the files into this directory before continuing."
                : "Please copy the file into this directory before continuing.";
    // Only the text is built here; nothing in this function ends execution.
    t += kCrLf + "Execution will terminate.";
    return t;
}

// Fills the stored title and text for a number; historyItem is used only by message 150.
void Build(CalibState& s, std::int16_t number, const std::string& historyItem) {
    // The number is stored before the switch, so even an unknown number sets the help context and
    // help button that ErrMsgRequest later derives.
    s.ErrMsgNumber = number;
    // Replaces title and text together so every known number leaves a matching pair.
    auto set = [&s](std::string title, std::string text) {
        s.ErrMsgTitle = std::move(title);
        s.ErrMsgText = std::move(text);
    };

    // Every value quoted in a text is read from the state at call time, so the caller must update
    // those fields before building.
    switch (number) {
    case 5:
        set("Accelerometer Trigger (005)",
            std::string("To determine the accelerometer trigger level, prepare ") +
                "an FWD drop at the LOWEST level to be used in sensor calibration." + kCrLf +
                "--------------------------------------------------------------" + kCrLf +
                "Lower FWD load plate and set up for the drop at the " +
                "LOWEST drop height to be used in the calibration." + kCrLf + kCrLf + "Press OK to continue." + kCrLf + kCrLf +
                "Press Start when ready to perform drop.");
        break;
    case 6:
        set("Determine Number of Drops per Each Height - HIGH DROP (006)",
            std::string("To determine the number of drops needed at each level, ") +
                "prepare 2 FWD drops (the first drop from the HIGHEST drop height and the second " +
                "one from the LOWEST drop height to be used in sensor calibration)." + kCrLf +
                "-----------------------------------------------------------------" + kCrLf +
                "Lower FWD load plate and set up for the drop at " +
                "the HIGHEST drop height to be used in the calibration." + kCrLf + kCrLf + "Press OK to continue." + kCrLf +
                kCrLf + "Press Start when ready to perform drop.");
        break;
    case 7:
        set("Determine Number of Drops per Each Height - LOW DROP (007)",
            std::string("Set up the FWD for a drop from ") + "the LOWEST drop height to be used in sensor calibration." +
                kCrLf + kCrLf + "Press OK to continue." + kCrLf + kCrLf + "Press Start when ready to perform drop.");
        break;
    // Quotes NumberDropsPerLoadLevel, which must already hold the computed minimum.
    case 10:
        set("Minimum Number of Drops per Drop Height (010)",
            "The calculated minimum number of drops is " + Whole(s.NumberDropsPerLoadLevel) + "." + kCrLf +
                "More drops may be done if desired." + kCrLf + kCrLf + "Press <OK> to accept or <Cancel> to try again.");
        break;
    case 12:
        set("Attach Reference Load Cell (012)",
            std::string("If planning to do a FWD Load Cell calibration,") + kCrLf +
                "go ahead and remove the acceleromter cable and hook" + kCrLf + "up the Reference Load Cell." + kCrLf + kCrLf +
                "Press <OK> to continue...");
        break;
    case 100:
        set("Select the OrvaneCenterConfig.ini File to Be Used in the Review (100)",
            std::string("Please select the OrvaneCenterConfig.ini to be used in this ") + "Review." + kCrLf + kCrLf +
                "Press <OK> to search for the INI file.");
        break;
    case 101:
        set("Overwrite existing OrvaneCenterConfig.ini File (101)",
            std::string("Do you really want to read in an updated Calibration Center Configuration file?") + kCrLf +
                "Doing so will overwrite the exisintg file. Please make a back up before proceeding." + kCrLf + kCrLf +
                "Press <OK> to read a new INI file or <Cancel> to continue with current INI file.");
        break;
    case 102:
        set("Need to Finish Setup (102)",
            std::string("The Setup needs to be finished before a PDDX file") + kCrLf +
                "can be created. No data available to make Calibration file." + kCrLf + kCrLf + "Press <OK> to continue ...");
        break;
    // Here NoiseLimit is read as pounds: English units show it with the "00" pattern, metric
    // converts it with kKilonewtonsPerPound to three decimals.
    case 103: {
        const std::string limit = s.EnglishUnits ? plat::Format(s.NoiseLimit, "00") + " pounds"
                                                 : plat::Format(s.NoiseLimit * units::kKilonewtonsPerPound, "0.000") + " kN";
        set("Excess Noise in the Load Cell Average Zero Array (103)",
            "Noise in excess of " + limit + " has been detected in the " +
                "Average Zero calculation.  Carefully review the graphical " + "data that is coming up next ..." + kCrLf +
                kCrLf + "Press <OK> to continue ...");
        break;
    }
    case 104: {
        // The title names the B readings when the B calibration position is in use, otherwise the
        // A readings.
        const std::string letter = s.UseBCalPosition ? "B" : "A";
        // The difference is taken in single precision and then given its shortest decimal form,
        // while the reference difference below is formatted directly from the stored voltages.
        const float measured = s.FirstCalReading - s.SignalConditionerReading;
        set("Error in +/- " + letter + " readings (104)",
            "A difference of " + plat::Format(ReadingValue(measured), "0.000") +
                " v. was measured.  This differs from the" + kCrLf + "reference value " +
                plat::Format(s.ReferenceLoadCellPlusVoltage - s.ReferenceLoadCellMinusVoltage, "0.000") +
                " v. by more than the limit of 0.5% and 10 mv." + kCrLf +
                "Be sure the 2310 Signal Conditioner is properly warmed up!" + kCrLf +
                "Verify that the signal conditioner gain knob is set EXACTLY" + kCrLf + "on " + s.ReferenceLoadCellGain +
                "." + kCrLf + kCrLf + "Do you wish to Repeat the zero check and gain setting" + kCrLf +
                "verifications? You may press <No>  to exit to the Main Menu");
        break;
    }
    case 105:
        set("Calibration Folder Already Exists (105)",
            std::string("The folder ") + "already exists." + kCrLf + "Be sure to save any calibrations with a new name" +
                kCrLf + " or you may overwrite existing data." + kCrLf + "Press <OK> to continue.");
        break;
    case 106:
        set("FWD Data File Does Not Contain Drop Data (106)",
            std::string("The FWD data file did not contain any drop data.") + kCrLf +
                "Please check the data file and try Browse again. " + kCrLf + kCrLf + "Press <OK> to continue.");
        break;
    case 110:
        set("Please select Interim Calibration (110)",
            std::string("Please select an Interim Calibration before continuing.") + kCrLf +
                "Select from the list by clicking on any cell. " + kCrLf + kCrLf + "Press <OK> to continue.");
        break;
    // Both dates use the same pattern; today's date is taken when the message is built, not when
    // it is shown.
    case 112:
        set("Reference Load Cell Calibration Out of Date (112)",
            "Most recent load cell calibration: " + plat::Format(s.ReferenceLoadCellCalibrationDate, "dd-mmm-yyyy") +
                kCrLf + "                            Today:" + plat::Format(plat::Now(), "dd-mmm-yyyy") + kCrLf + kCrLf +
                "The most recent calibration of the reference load cell was performed" + kCrLf +
                "more than 1 year ago!  The reference load cell must be recalibrated" + kCrLf +
                "as soon as possible.  Continue with today's work." + kCrLf + "Press <OK> to continue.");
        break;
    // Here NoiseLimit is read as microns: English units divide by kMicronsPerMil to quote mils to
    // two decimals, metric quotes microns to one decimal.
    case 113: {
        const std::string limit = s.EnglishUnits ? plat::Format(s.NoiseLimit / units::kMicronsPerMil, "0.00") + " mils"
                                                 : plat::Format(s.NoiseLimit, "0.0") + " microns";
        set("Excess noise in the Zero Adjustment Array (113)",
            "Noise in excess of " + limit + " has been detected in the " +
                "Average Zero calculation.  Carefully review the graphical " + "data that is coming up next ..." + kCrLf +
                kCrLf + "Press <OK> to continue ...");
        break;
    }
    case 120:
        set("Reject Drop (120)", std::string("Do you really want to reject and repeat this drop?") + kCrLf + kCrLf +
                                     "Clicking on Yes will cause this drop's data to be lost!");
        break;
    // The history item is inserted twice; called through the argument array with argument 1 blank,
    // both places stay empty.
    case 150:
        set("Error reading the FWD History (150)",
            "The " + historyItem + " does not match the " + historyItem + " in the file" + kCrLf +
                "Be sure the data are for the same FWD ..." + kCrLf + kCrLf + "Press <OK> to continue ...");
        break;
    case 160:
        set("Approve Load Cell Sequence ONLY (160)",
            std::string("Do you really only want to perform Load Cell Calibration?") + kCrLf +
                "Clicking <YES> will force you to redetermine the number" + kCrLf +
                "of drops to perform deflection sensor calibration!" + kCrLf);
        break;
    case 170:
        set("No change of the Gain Factors (170)",
            std::string("The calculated adjustments are trivial. The calibration ") + kCrLf +
                "test is complete, and no change of the Gain Factors shall be made. " + kCrLf + kCrLf +
                "Press <OK> to continue ...");
        break;
    case 171:
        set("Update Gain Factors in FWD (171)", std::string("Please update the Calculated Relative Gains in ") + kCrLf +
                                                    "the FWD Operating System. " + kCrLf + kCrLf +
                                                    "Press <OK> to continue ...");
        break;
    // Argument 1 is the whole leading text of messages 172 and 173, followed by a line break.
    case 172:
        set("Trial Gain Factor for Replacement Sensor (172)",
            s.ErrArgs(1).text() + kCrLf + kCrLf + "Press <OK> to continue ...");
        break;
    case 173:
        set("Gain Factor for Replacement Sensor (173)",
            s.ErrArgs(1).text() + kCrLf + "Please update its Relative Gain in the FWD Operating System. " + kCrLf + kCrLf +
                "Press <OK> to continue ...");
        break;
    case 201:
        set("Excessive Load Cell Zero Offset (201)",
            std::string("Be SURE the FWD load plate is NOT on the Load Cell.") + kCrLf +
                "Rezero the Load Cell using the Signal Conditioner Auto Balance." + kCrLf + kCrLf +
                "Then press <OK> to continue ...");
        break;
    case 202:
        set("Polarity Issue (202)",
            std::string("The measured voltage has polarity opposite of the required") + kCrLf +
                "polarity.  Be sure you pushed and held the calibration switch" + kCrLf + "in the correct direction." +
                kCrLf + "Press <OK> to continue ...");
        break;
    case 203:
        // With four load levels already in use, the text leaves out the suggestion to move to four
        // drop heights.
        if (s.NumberLoadLevels == 4) {
            set("Too Many Drops Needed (203)",
                std::string("The number of drops needed to ensure the error on the gain") + kCrLf +
                    "is less than 0.3% is more than " + Whole(10) + "." + kCrLf +
                    "Try moving the FWD closer to obtain higher peak deflections." + kCrLf + kCrLf +
                    "Press <OK> to continue ...");
        } else {
            set("Too Many Drops Needed (203)",
                std::string("The number of drops needed to ensure the error on the gain") + kCrLf +
                    "is less than 0.3% is more than 10." + kCrLf +
                    "Try moving the FWD closer to obtain higher peak deflections" + kCrLf +
                    "or go to four (4) drop heights." + kCrLf + kCrLf + "Press <OK> to continue ...");
        }
        break;
    case 204:
        set("Cannot Read Interim Calibration File (204)",
            std::string("Cannot read the InterimCal.ddx file.") + kCrLf + "It may be corrupted or just incomplete." + kCrLf +
                "Check file and try again or just read setup data manually." + kCrLf + kCrLf + "Press <OK> to continue ...");
        break;
    case 206:
        set("Load Cell Gain Outside Recommended Limits (206)",
            std::string("Calibration factor for the Load Cell is outside") + kCrLf +
                "of the 2 percent limits RECOMMENDED by the FWD manufacturer." + kCrLf + kCrLf +
                "Check the historical results for this load cell carefully.");
        break;
    case 207:
        set("Sensor Gain Outside Recommended Limits (207)",
            std::string("Calibration factor for the Sensor") + " is outside" + kCrLf +
                "of the 2 percent limits RECOMMENDED by the FWD manufacturer." + kCrLf + kCrLf +
                "Check the historical results for this sensor carefully.");
        break;
    case 210:
        set("Unbalanced Zero (210)",
            "The Reference Load Cell has a measured unbalanced zero of " +
                plat::Format(ReadingValue(s.SignalConditionerReading), "0.000") + " v." + kCrLf +
                "This differs from the stored value of " + plat::Format(s.ReferenceLoadCellUnbalancedZero, "0.000") +
                " v. by more than the" + kCrLf + "limit of 5.0% or 100 mv.  Verify that the Signal Conditioner Gain and" +
                kCrLf + "Excitation are correctly set, that the Excitation switch is ON," + kCrLf +
                "and that the FWD load plate is up, then ..." + kCrLf + kCrLf + "Press <OK> to continue.");
        break;
    // The switch named in the text follows the same B or A choice as message 104.
    case 211: {
        const std::string sw = s.UseBCalPosition ? "+/-B" : "+/-A";
        set("Shunt Switch Not Set to Neutral Position (211)",
            "The Reference Load Cell has a measured unbalanced zero of " +
                plat::Format(ReadingValue(s.SignalConditionerReading), "0.000") + " v." + kCrLf +
                "This may be due to the " + sw + " switch not being in the neutral position." + kCrLf +
                "It may also occur if the load plate is already down on the load cell. " + kCrLf +
                "Verify that the Signal Conditioner " + sw + " switch" + kCrLf + "is in the neutral position, then ..." +
                kCrLf + kCrLf + "Press <OK> to continue.");
        break;
    }
    case 212:
        // 0xB1 is the plus-minus sign in Windows-1252.
        set("Excess Standard Error (212)",
            std::string("The Standard Error of the Adjustment Factor is greater than the") + kCrLf +
                "normal limit of \xB1"
                "0.0020.  This suggests that there is an excessive" +
                kCrLf + "amount of data scatter.  Check the graphical display carefully." + kCrLf + kCrLf +
                "You may need to repeat the calibration of this sensor.");
        break;
    case 214:
        set("Standard Deviation Too Large (214)",
            std::string("The ratio of the standard deviations for one of the Drop Heights is") + kCrLf +
                "greater than the limit of 3.  Examine the data carefully." + kCrLf +
                "You may need to repeat this calibration step." + kCrLf + kCrLf + "Press <OK> to continue ...");
        break;
    case 215:
        set("Need to Finish Setup (215)",
            std::string("Need to read the FWD Configuration and") + kCrLf +
                "set up FWD name before trying to write PDDX output." + kCrLf + kCrLf + "Please go to Setup from Main Menu" +
                kCrLf + kCrLf + "Press <OK> to continue ...");
        break;
    case 216:
        set("Need to Recalibrate the Accelerometer (216)",
            std::string("The accelerometer is out of calibration specifications.") + kCrLf +
                "Need to perform the daily calibration of the accelerometer." + kCrLf + kCrLf +
                "Will go to the the Accelerometer Calibration" + kCrLf + kCrLf + "Press <OK> to continue ...");
        break;
    // Height is CurrentLoadLevel counted from 1, so row h-1 of LoadLevelStats holds its
    // statistics: column 0 is quoted as the average and column 1 as the variation.
    case 220: {
        const int h = s.CurrentLoadLevel;
        const double m = s.LoadLevelStats(h - 1, 0);
        const double sd = s.LoadLevelStats(h - 1, 1);
        const char* p = s.EnglishUnits ? "0.00" : "0.0";
        // The allowed variation is 2 percent of the average plus a fixed part: an average of 5
        // mils gives 0.02*5+0.08 = 0.18, and an average of 100 microns gives 0.02*100+2 = 4.0.
        const double expected = s.EnglishUnits ? 0.02 * m + 0.08 : 0.02 * m + 2;
        set("Excess Drop-to-drop Deflection Variation (220)",
            "The drop-to-drop variation for Height " + Whole(h) + " is " + plat::Format(sd, p) +
                (s.EnglishUnits ? " mils." : " microns.") + kCrLf + "For the average deflection of " +
                plat::Format(m, p) + " the maximum expected variation is " + plat::Format(expected, p) + "." + kCrLf +
                kCrLf + "Please be sure each drop was at the proper height, " + kCrLf +
                "the FWD is providing a consistent force, and" + kCrLf +
                "the reference accelerometer is working properly" + kCrLf + kCrLf + "Press <OK> to Continue...");
        break;
    }
    // Same row and column layout as message 220, read for loads instead of deflections.
    case 221: {
        const int h = s.CurrentLoadLevel;
        const double m = s.LoadLevelStats(h - 1, 0);
        const double sd = s.LoadLevelStats(h - 1, 1);
        // The average and the limit use this units-dependent pattern, but the variation itself is
        // always shown to three decimals.
        const char* q = s.EnglishUnits ? "0.0" : "0.000";
        // An average of 10,000 pounds gives 0.02*10000+45 = 245.0, and an average of 50 kN gives
        // 0.02*50+0.2 = 1.200.
        const double expected = s.EnglishUnits ? 0.02 * m + 45 : 0.02 * m + 0.2;
        set("Excess Drop-to-drop Load Variation (221)",
            "The drop-to-drop variation for Height " + Whole(h) + " is " + plat::Format(sd, "0.000") +
                (s.EnglishUnits ? " pounds." : " kN.") + kCrLf + "For the average load of " + plat::Format(m, q) +
                " the maximum expected variation is " + plat::Format(expected, q) + "." + kCrLf + kCrLf +
                "Please be sure each drop was at the proper height and be sure" + kCrLf +
                "the FWD is providing a consistent force, and" + kCrLf + "the reference load cell is working properly" +
                kCrLf + kCrLf + "Press <OK> to Continue...");
        break;
    }
    case 250:
        set("Number of Sensors in the FWD Data File is Zero (250)",
            std::string("The FWD data file contains no sensor data.") + kCrLf +
                "Please review the FWD file to be sure it contains the proper data." + kCrLf + kCrLf +
                "Press <OK> to continue ...");
        break;
    // The expected count is five drops per sensor, for example 7 sensors need 35 drops; the count
    // found in the file is read from NumberDropsPerLoadLevel.
    case 251:
        set("The Number of Drops in the FWD Data File is Incorrect (251)",
            std::string("The number of drops in the FWD data file should be 5 times the number of sensors.") + kCrLf +
                "Please review the FWD file to be sure it contains the proper number of drops." + kCrLf + kCrLf +
                "Drops in File = " + Whole(s.NumberDropsPerLoadLevel) + kCrLf + kCrLf + "Number of Sensors = " +
                Whole(s.NumberOfDeflectionSensors) + kCrLf + "Drops Needed = " +
                plat::Format(5.0 * s.NumberOfDeflectionSensors, "0") + kCrLf + kCrLf + "Press <OK> to continue ...");
        break;
    case 252:
        set("The Difference in the Relative Trail Gains is Too Large (252)",
            std::string("One or more of the sensors shows a difference in the calculated gains for the two") + kCrLf +
                "relative trials greater than 0.003. Clicking OK will Reject the first two trials." + kCrLf +
                "If a second attempt also exceeds the allowable difference, the Annual Calibration " + kCrLf +
                "procedure shall be performed as soon as possible." + kCrLf + kCrLf +
                "Click <OK> to try two new trials or <Cancel> to review the last relative trial...");
        break;
    // Argument 1 is joined to the fixed text with no line break, so any break between them has to
    // be part of the argument; the same holds for messages 270 and 271.
    case 260:
        set("Initial Burst Reading Problem (260)",
            s.ErrArgs(1).text() + "Make sure the stand is properly supported and held and try this drop again." +
                kCrLf + kCrLf + "Click <OK> to continue...");
        break;
    case 270:
        set("Error in Calculating Deflection (270)",
            s.ErrArgs(1).text() + "There was an error in calculating the peak deflection." + kCrLf +
                "Please repeat this drop." + kCrLf + kCrLf + "Click <OK> to continue...");
        break;
    case 271:
        set("Large Gap Between Fulcrum and Pulse (271)",
            s.ErrArgs(1).text() + "There is more than 5 mSec between the fulcrum and the start of rise." + kCrLf +
                "Please repeat examine the drop carefully." + kCrLf + kCrLf + "Click <OK> to continue...");
        break;
    // The title's plural uses the same argument 5 test as the text, so title and body always
    // agree.
    case 300: {
        const bool plural = MoreThanOneFile(s);
        std::string text = MissingFilesText(s);
        set(plural ? "Missing Critical Files (300)" : "Missing Critical File (300)", std::move(text));
        break;
    }
    // Each acceleration is quoted less 1.0, so a stored maximum of 4.2 is shown as 3.20g; the
    // quoted limits are fixed text and no check against them is made here.
    case 302:
        set("Acceleration Outside Acceptable Limits (302)",
            "The maximum relative acceleration of the drop was " + plat::Format(s.MaxAcceleration - 1.0, "0.00") +
                "g." + kCrLf + "The minimum relative acceleration of the drop was " +
                plat::Format(s.MinAcceleration - 1.0, "0.00") + "g." + kCrLf + "The allowable range is +3.9 to -5.9 g." +
                kCrLf + kCrLf + "Check to be sure the FWD load pulse is not too short, or " + kCrLf +
                "Move the FWD away from the ball joint if possible, or" + kCrLf + "Lower the forces on the FWD. " + kCrLf +
                kCrLf + "You should not use this data!!!" + kCrLf + "Please reject!!");
        break;
    case 303: {
        // The peak is held in pound-force whatever the load cell's unit; the text quotes it in
        // the unit it names.
        const bool pounds = s.ReferenceLoadCellUnits == "pound-force";
        // The pound-force branch formats the stored value directly, the kN branch converts it
        // first; the quoted maximum changes with the branch but no comparison is made here.
        const std::string v = pounds ? plat::Format(s.MaxAcceleration, "#00,000")
                                     : plat::Format(s.MaxAcceleration * units::kKilonewtonsPerPound, "000.0");
        const std::string u = pounds ? "pound-force" : "kN";
        const std::string l = pounds ? "23,500 pound-force" : "105 kN";
        set("Peak Load Above Acceptable Limits (303)",
            "The maximum load of the drop was " + v + " " + u + "." + kCrLf + "The allowable maximum is " + l + kCrLf +
                "Check to be sure the FWD loads are set up properly." + kCrLf + kCrLf + "You should not use this data!!!" +
                kCrLf + "Please reject!!");
        break;
    }
    case 304:
        set("Cannot Read Interim Calibration File (304)",
            std::string("Cannot read the InterimCal.ddx file.") + kCrLf + "It may be corrupted or just incomplete." + kCrLf +
                "Check file and start Skellmar again" + kCrLf + kCrLf + "Skellmar will now close...");
        break;
    // ErrMsgNumber has already been updated, so an unknown number leaves an empty text under the
    // previous message's title.
    default:
        // Not in the table: no text, and the previous title stays.
        s.ErrMsgText.clear();
        break;
    }
}

}  // namespace

// Other numbers pass an empty history item, which none of their texts use.
void GetErrorMessage(CalibState& state, std::int16_t number) {
    // Message 150 is normally given its one text directly; from the argument array it
    // takes the first argument.
    Build(state, number, number == 150 ? state.ErrArgs(1).text() : std::string());
}

// The text is used only when the number is 150; for any other number it is ignored.
void GetErrorMessage(CalibState& state, std::int16_t number, const std::string& text) {
    Build(state, number, text);
}

// Only messages 211, 251 and 270 are shown without a help button; any other number, known or not,
// gets one.
bool MessageHasHelpButton(std::int16_t number) { return number != 211 && number != 251 && number != 270; }

// Copies the last built title and text into a request, so it shows whatever the most recent Build
// stored.
plat::MessageBoxRequest ErrMsgRequest(const CalibState& state, int style) {
    plat::MessageBoxRequest r;
    r.title = state.ErrMsgTitle;
    r.text = state.ErrMsgText;
    // The style is split by three bit masks, so each field keeps its bits at their original
    // positions rather than being shifted down.
    r.buttons = style & 0x7;
    r.icon = style & 0x70;
    r.defaultButton = style & 0x300;
    r.helpButton = MessageHasHelpButton(state.ErrMsgNumber);
    r.helpFile = state.HelpFile.string();
    // The help topic is the stored message number offset by kMessageHelpContextBase, so each
    // numbered message opens its own topic.
    r.helpContext = state.ErrMsgNumber + kMessageHelpContextBase;
    return r;
}

// Returns whatever plat::MsgBox returns for the request.
int ShowErrMsg(const CalibState& state, int style) { return plat::MsgBox(ErrMsgRequest(state, style)); }

// Adding the three parts matches combining their bits only while they use separate bits; for
// example 1 + 32 + 256 = 289 splits back into 1, 32 and 256 under the masks.
int ShowErrMsg(const CalibState& state, int buttons, int icon, int defaultButton) {
    return ShowErrMsg(state, buttons + icon + defaultButton);
}

// Builds first, then shows, so the box always displays this number's freshly built text.
int ShowNumberedMessage(CalibState& state, std::int16_t number, int style) {
    GetErrorMessage(state, number);
    return ShowErrMsg(state, style);
}

// Same as the combined-style form, with the style given as three separate parts that are summed.
int ShowNumberedMessage(CalibState& state, std::int16_t number, int buttons, int icon, int defaultButton) {
    GetErrorMessage(state, number);
    return ShowErrMsg(state, buttons, icon, defaultButton);
}

}  // namespace calibdata
