/*
 * Reads one field relative trial from a parsed PDDX file into the state and the page's trial
 * record, location by location. StartFieldTrial resets the trial, takes the device and operator
 * values and reads the file header, then calls ReadRelativeTrialData for each test location in
 * turn. For each location, the drops are checked, arranged into a Latin square and analysed; the
 * drops and results are then stored and shown. Refusals thrown while reading are caught by
 * FieldReadRefusal and shown in a message box that brings the set-up page back to the front.
 */
#include "relative/FieldTrialReading.h"

#include "calibdata/CalibState.h"
#include "calibdata/ErrorMessages.h"
#include "calibdata/PDDXModel.h"
#include "calibdata/PageServices.h"
#include "platform/Seams.h"

namespace relative {

namespace {

// A missing section or key gives an empty string, so the trial still starts, with that header
// value blank.
std::string trialElementValue(const calibdata::PDDXFile& pddx, const char* section, const char* key) {
    const calibdata::PDDXSection* s = pddx.Sections().Find(section);
    if (!s) return "";
    const calibdata::PDDXElement* e = s->Elements().Find(key);
    return e ? e->Value() : "";
}

// Does nothing when no relative page exists.
void showFieldSetupAgain(calibdata::pages::Pages& pages) {
    if (calibdata::pages::RelativePage* setup = pages.relative) setup->BringToFront();
}

// How the reading of one test location ended.
enum class LocationRead {
    Analysed,
    Skipped,  // told, and the next location is read
    Stop,     // told, and the file is read no further
};

// A location's drops read, checked, stored and analysed; throws what the reading refuses.
LocationRead readFieldLocation(const FieldTrialRun& run, int location, const calibdata::PDDXFile& pddx,
                               const std::string& file) {
    calibdata::CalibState& s = run.state;
    FieldTrialOnPage& trial = run.trial;
    const int n = trial.header.NumberOfDeflectionSensors;
    // CheckFieldLocation and ReadFieldLocationDrops both use this drop count, read from the file
    // for this location.
    s.NumberDropsPerLoadLevel = ReadFieldDropCount(pddx, location, file);
    switch (CheckFieldLocation(n, s.NumberDropsPerLoadLevel)) {
    case FieldLocationRefusal::NoSensors:
        // The count is the file's, not the location's: told once for the file.
        ShowNumberedMessage(s, 250, plat::vbOKOnly, plat::vbCritical);
        showFieldSetupAgain(run.pages);
        return LocationRead::Stop;
    // Skipped lets the caller go on to the next location; only this location is passed over.
    case FieldLocationRefusal::WrongDropCount:
        ShowNumberedMessage(s, 251, plat::vbOKOnly, plat::vbCritical);
        showFieldSetupAgain(run.pages);
        return LocationRead::Skipped;
    // Like NoSensors, this ends the reading of the whole file.
    case FieldLocationRefusal::SensorCount:
        plat::MsgBox(FieldSensorCountText(file, n), plat::vbOKOnly + plat::vbCritical, plat::appTitle());
        showFieldSetupAgain(run.pages);
        return LocationRead::Stop;
    case FieldLocationRefusal::None: break;
    }
    const FieldCriticalValues critical = CriticalValuesFor(n);
    FieldLocationDrops drops =
        ReadFieldLocationDrops(pddx, location, n, s.NumberDropsPerLoadLevel, file,
                               calibdata::UnitSystemOf(s.EnglishUnits), trial.header.TestLocationCount);
    FieldAnalysis a =
        ComputeLatinSquareAnova(ArrangeLatinSquare(drops, n), drops.DropLoad, trial.header.SensorGain, n, file);
    // Checked after the analysis but before the drops and results are stored, so a trial beyond
    // MaxTrials throws and stores nothing from this location.
    if (s.RelTrials < 0 || s.RelTrials >= calibdata::CalibLimits::MaxTrials)
        throw FieldDataError(file, "four relative trials are counted already");
    StoreFieldTrialDrops(s, trial.header, drops);
    StoreFieldTrialResults(s, a);
    // Runs after StoreFieldTrialResults, so its values for the replaced sensor are the ones left
    // in this trial's record. It also runs before CochranTest and before the analysis is kept.
    if (s.CurrentProcedure == calibdata::ProcedureCode::ReplaceSensorRelative && trial.ReplacedSensor > 0)
        ReplaceSensorCheck(run, a);
    CochranTest(a, critical.C);
    // Kept by location number so that reportLocation and FieldResultsInputFor can find each
    // location later.
    trial.analyses[location] = std::move(a);
    trial.drops[location] = std::move(drops);
    trial.criticalF[location] = critical.F;
    return LocationRead::Analysed;
}

}  // namespace

// Needs at least one analysed location. It reports location 1 when that was analysed, otherwise
// the highest analysed location.
int FieldTrialOnPage::reportLocation() const { return analyses.count(1) ? 1 : analyses.rbegin()->first; }

// Joins base name and extension with a dot; for example, "FWD1" and "pddx" give "FWD1.pddx".
// FieldDataPath adds the folder in front unchanged, so the folder must end with its own separator.
std::string FieldDataFileName(const calibdata::CalibState& state) {
    return state.FieldDataBaseName + "." + state.FieldDataExtension;
}

std::string FieldDataPath(const calibdata::CalibState& state) {
    return state.FieldDataFolder + FieldDataFileName(state);
}

void RefuseFieldTrial(calibdata::pages::Pages& pages, const std::string& message) {
    plat::MsgBox(message, plat::vbOKOnly + plat::vbCritical, plat::appTitle());
    showFieldSetupAgain(pages);
}

// Clears everything from a previous trial first, so a refused file leaves no earlier locations or
// texts behind.
void StartFieldTrial(const FieldTrialRun& run, const calibdata::PDDXFile& pddx, int replacedSensor) {
    calibdata::CalibState& s = run.state;
    FieldTrialOnPage& trial = run.trial;
    trial.ReportLetter = s.CurrentProcedure == calibdata::ProcedureCode::ReplaceSensorRelative ? "S" : "M";
    trial.ReplacedSensor = replacedSensor;
    trial.analyses.clear();
    trial.drops.clear();
    trial.criticalF.clear();
    trial.ReplaceCheckText.clear();
    trial.ReplaceGainText.clear();
    trial.fwdSerial = trialElementValue(pddx, "Device Information", "DeviceSerialNumber");
    trial.operatorName = trialElementValue(pddx, "Operations Information", "OperatorName");
    trial.endDate = trialElementValue(pddx, "Operations Information", "EndDate");
    const std::string file = FieldDataPath(s);
    // A file without a test location, or with a drop that lacks its load or a deflection or
    // holds a value too many, is refused as a whole before any of its locations is stored.
    if (const auto refusal = FieldReadRefusal([&] { trial.header = ReadFieldTrialFile(pddx, file, calibdata::UnitSystemOf(s.EnglishUnits)); })) {
        // On refusal the header is reset, and OfferResults still runs before the message, as it
        // does after a successful read.
        trial.header = {};
        run.screen.OfferResults();
        RefuseFieldTrial(run.pages, *refusal);
        return;
    }
    // The file's sensor count is copied into the state before any location is read;
    // ReadRelativeTrialData copies it again for calls made on their own.
    s.NumberOfDeflectionSensors = trial.header.NumberOfDeflectionSensors;
    const int locations = trial.header.TestLocationCount;
    // A location that cannot be read at all (a missing section or key, an item that is no
    // number) ends the reading: the locations after it are not looked for.
    for (int location = 1; location <= locations; ++location)
        if (!ReadRelativeTrialData(run, location, pddx)) break;
    run.screen.OfferResults();
}

bool ReadRelativeTrialData(const FieldTrialRun& run, int location, const calibdata::PDDXFile& pddx) {
    const std::string file = FieldDataPath(run.state);
    run.state.NumberOfDeflectionSensors = run.trial.header.NumberOfDeflectionSensors;
    LocationRead read = LocationRead::Stop;
    if (const auto refusal = FieldReadRefusal([&] { read = readFieldLocation(run, location, pddx, file); })) {
        RefuseFieldTrial(run.pages, *refusal);
        return false;
    }
    // Skipped returns true so the caller reads on, and Stop returns false to end the loop. Only an
    // analysed location is shown.
    if (read != LocationRead::Analysed) return read == LocationRead::Skipped;
    ShowRelativeResults(run, location);
    return true;
}

// Acts only when the replaced sensor is within 1..N and ReplaceSensorCheckFor returns a result. It
// writes that sensor's record for trial index RelTrials, then puts the check's message in
// ErrArgs(1) before numbered message 172 shows it.
void ReplaceSensorCheck(const FieldTrialRun& run, FieldAnalysis& a) {
    calibdata::CalibState& s = run.state;
    FieldTrialOnPage& trial = run.trial;
    const int r = trial.ReplacedSensor;
    if (r < 1 || r > a.N) return;
    const auto check = ReplaceSensorCheckFor(a, r, trial.header.SensorSerial.at(r), trial.header.SensorGain.at(r));
    if (!check) return;
    calibdata::RelTrialRec& rec = s.SensorData(r - 1).RelTrial(s.RelTrials);
    rec.AdjFactor = check->MeansRatio;
    rec.Gain = check->RelativeGain;
    // The analysis kept for the page and the trial report shows the same figures.
    a.MeansRatio.at(r) = check->MeansRatio;
    a.RelativeGain.at(r) = check->RelativeGain;
    trial.ReplaceCheckText = check->ReplaceCheckText;
    trial.ReplaceGainText = check->ReplaceGainText;
    s.ErrArgs(1) = check->message;
    ShowNumberedMessage(s, 172, plat::vbOKOnly, plat::vbInformation);
}

// Uses at() on analyses and criticalF, so it throws std::out_of_range for a location that was not
// analysed.
FieldResultsInput FieldResultsInputFor(const calibdata::CalibState& state, const FieldTrialOnPage& trial,
                                       int location) {
    FieldResultsInput in;
    in.procedure = state.CurrentProcedure;
    in.R = state.RelTrials;
    in.englishUnits = state.EnglishUnits;
    in.plotViewed = state.PlotViewed(0);
    in.location = location;
    in.locationCount = trial.header.TestLocationCount;
    in.replacedSensor = trial.ReplacedSensor;
    in.analysis = &trial.analyses.at(location);
    in.criticalF = trial.criticalF.at(location);
    in.serial = trial.header.SensorSerial;
    in.gain = trial.header.SensorGain;
    in.endDate = trial.endDate;
    in.fwdSerial = trial.fwdSerial;
    in.operatorName = trial.operatorName;
    in.dataFileName = FieldDataFileName(state);
    return in;
}

// Each optional value is stored only when the view holds it. The standard error goes into trial
// RelTrials' statistics only when that index is within 0..MaxTrials-1.
void StoreFieldResultsView(calibdata::CalibState& state, const FieldResultsView& view, int replacedSensor) {
    if (view.replacedFinalGain && replacedSensor >= 1)
        state.SensorData(replacedSensor - 1).FinalGain = *view.replacedFinalGain;
    if (view.replacementStdDev) state.ReplacementGainStdDev = *view.replacementStdDev;
    if (state.RelTrials >= 0 && state.RelTrials < calibdata::CalibLimits::MaxTrials)
        state.RelTrialStats(state.RelTrials).StdError = view.standardError;
}

// The view is kept on the trial before it is stored and shown, so the page and the state hold the
// same figures.
void ShowRelativeResults(const FieldTrialRun& run, int location) {
    run.trial.view = FieldResultsViewFor(run.state, FieldResultsInputFor(run.state, run.trial, location));
    StoreFieldResultsView(run.state, run.trial.view, run.trial.ReplacedSensor);
    run.screen.ShowRelativeResults(run.trial.view);
}

}  // namespace relative
