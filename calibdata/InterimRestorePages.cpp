/*
 * These are the interim restore's page calls. Before the keys are read, the setup page takes the
 * file's center and FWD configurations and the sensor count is checked. Afterwards, each page
 * shows the restored state and its completion marks. Every call runs through callPage, so the
 * first failing call ends the restore with a RestoreStop that names it. A page that is absent from
 * the Pages set has its calls skipped.
 */
#include "calibdata/InterimRestorePages.h"

#include "calibdata/CalibState.h"
#include "calibdata/CenterConfig.h"
#include "calibdata/InterimCal.h"
#include "calibdata/InterimCalText.h"
#include "calibdata/InterimKeyReader.h"
#include "calibdata/PDDXModel.h"
#include "calibdata/PDDXReader.h"
#include "calibdata/PageServices.h"

namespace calibdata {

namespace fs = std::filesystem;

namespace {

// Runs one page call of the restore: whatever fails in it ends the restore.
template <class Call>
void callPage(const char* what, Call call) {
    // A RestoreStop already names its section, key and problem, so it passes through unchanged. A
    // failed write of a center configuration is marked Failure::Write. Any other exception becomes
    // a stop that gives `what` with its message.
    try {
        call();
    } catch (const RestoreStop&) {
        throw;
    } catch (const CenterConfigWriteError& e) {
        // The file read well; what failed is the writing of a center configuration on the
        // way (the calibration folder's copy, marked read-only for instance).
        throw RestoreStop{{}, {}, interimtext::CenterConfigNotWritten(e.path().string(), e.description()),
                          InterimRestoreResult::Failure::Write};
    } catch (const std::exception& e) {
        throw RestoreStop{{}, {}, interimtext::PageCallFailed(what, e.what())};
    }
}

}  // namespace

void ReadStoredConfigurations(CalibState& s, pages::Pages& pg, const PDDXSource& checked) {
    pages::SetupPage* setup = pg.setup;
    if (setup) {
        callPage("setup page's reading of the center configuration", [&] { setup->TakeCalCenterConfig(checked); });
        callPage("setup page's reading of the FWD configuration", [&] { setup->TakeFWDConfig(checked); });
    }
    // The count is tested after the setup page has read it and before any section shows the
    // sensors. A count of -1, or one above CalibLimits::MaxSensors, stops the restore and names
    // the device configuration's sensor count key.
    if (s.NumberOfDeflectionSensors < 0 || s.NumberOfDeflectionSensors > CalibLimits::MaxSensors)
        throw RestoreStop{std::string(pddx::kDeviceConfiguration), std::string(pddx::kNumberOfDeflectionSensors),
                          interimtext::CountOutOfRange(s.NumberOfDeflectionSensors, 0, CalibLimits::MaxSensors)};
    // SetupDone is set only once the count has passed, before the center and FWD sections are
    // shown.
    s.SetupDone = true;
    if (setup) {
        callPage("setup page's center section", [&] { setup->CalCenterOptions(); });
        callPage("setup page's FWD section", [&] { setup->optFWDClick(); });
    }
}

void ShowRestoredCalibration(const CalibState& s, pages::Pages& pg, const InterimRestoreView& view) {
    pages::SetupPage* setup = pg.setup;
    if (setup) {
        callPage("setup page's units options", [&] { setup->SetUnitsOptions(s.EnglishUnits); });
        callPage("setup page's test sequence", [&] {
            // The heights index counts from three load levels, so 5 levels select index 2.
            setup->SetNumHeightsIndex(s.NumberLoadLevels - 3);
            setup->SetNumDropsIndexForCount(s.NumberDropsPerLoadLevel);
            setup->AllowCalibration();
            setup->SelectGeneralSection();
        });
        callPage("setup page's comment box", [&] { setup->SetCommentText(view.comment); });
    }
    // The results page gets the same text as the setup page. view.comment stays empty unless the
    // file's CalibrationComment key held something.
    if (pg.results) callPage("results page's comment box", [&] { pg.results->SetCommentText(view.comment); });
    if (setup) {
        callPage("setup page's sections", [&] {
            setup->SetSectionColours(pages::ColourGreen);
            setup->SetReadFWDConfigEnabled(false);
        });
    }
    if (pg.mainMenu) callPage("main menu page", [&] { pg.mainMenu->SetEditSetupColour(pages::ColourGreen); });
    if (setup) callPage("setup page's simulation folder", [&] { setup->SetSimDataLocation(view.dataTransferLocation); });

    if (pg.mainMenu) callPage("main menu page", [&] { pg.mainMenu->SetCalLoadCellEnabled(true); });
    // view.loadCellAccepted is set by the read only when the new load cell gain step was read.
    // When it is set, the load cell is marked green and the main window's load cell menu is turned
    // off.
    if (view.loadCellAccepted) {
        if (pg.mainMenu) callPage("main menu page", [&] { pg.mainMenu->SetCalLoadCellColour(pages::ColourGreen); });
        if (pg.results) callPage("results page", [&] { pg.results->SetLoadCellOptionColour(pages::ColourGreen); });
        if (pg.master) callPage("main window", [&] { pg.master->SetLoadCellMenuEnabled(false); });
    }
    if (pg.mainMenu) callPage("main menu page", [&] { pg.mainMenu->SetRefCalDefAccelEnabled(true); });
    if (pg.master) callPage("main window", [&] { pg.master->SetSensorsMenuEnabled(true); });
    // The sensors menu, enabled just above, is turned off again once the restored sensor relative
    // calibration is complete.
    if (s.SensorRelCalComplete) {
        if (pg.mainMenu) callPage("main menu page", [&] { pg.mainMenu->SetRefCalDefAccelColour(pages::ColourGreen); });
        if (pg.results) callPage("results page", [&] { pg.results->SetRefOptionColour(pages::ColourGreen); });
        if (pg.master) callPage("main window", [&] { pg.master->SetSensorsMenuEnabled(false); });
    }
    // The center section is brought up to date after all the marks are set.
    if (setup) callPage("setup page's center section", [&] { setup->FrameCalCenterUpdate(); });
}

}  // namespace calibdata
