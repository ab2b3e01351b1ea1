/*
 * Takes the FWD file the operator chose for a center relative trial through to a result the page
 * can show. It records the file's folder and extension and, unless the converter type code is 0,
 * converts the file aside. It then reads and analyses the copy with ReadCenterRelativeTrial and
 * builds the grids' texts. On any failure the aside files are discarded and one message names the
 * chosen file. On success they are kept in the result for the caller to take with the trial.
 */
#include "relative/CenterTrialFile.h"

#include "calibdata/CalibState.h"
#include "calibdata/ConverterLink.h"
#include "calibdata/DropValues.h"
#include "calibdata/FileRoutines.h"
#include "calibdata/TrialFileConversion.h"
#include "platform/LineEnd.h"

#include <filesystem>
#include <optional>

namespace relative {

namespace {

// A refusal: read stays false and only the message is set.
CenterTrialFileResult refusedCenterFile(std::string message) {
    CenterTrialFileResult r;
    r.message = std::move(message);
    return r;
}

}  // namespace

CenterTrialFileResult ReadCenterTrialFile(calibdata::CalibState& state, calibdata::pages::Pages& pages,
                                          const std::string& chosen, const calibdata::AsideTrialFiles& pending) {
    const std::filesystem::path chosenPath(chosen);
    // The folder is stored with a trailing "/". The setup page is told only when it exists.
    state.LocationOfFWDDataTransfer = chosenPath.parent_path().string() + "/";
    if (pages.setup) pages.setup->SetFWDDataFolder(state.LocationOfFWDDataTransfer);
    state.FWDDataFileExtension = calibdata::GetFileExtension(chosenPath.filename().string());
    SetFWDFileType(state);

    // A PDDX file (type 0) is read as it is.
    std::optional<calibdata::TrialFileConversion> conversion;
    std::string path = chosen;
    CenterTrialFileResult r;
    // A conversion exists only for types other than 0. Whether it exists later decides if there
    // are aside files to keep or discard.
    if (state.ConverterFileTypeCode != 0) {
        conversion.emplace(state, chosen, pending);
        const calibdata::ConversionResult& result = conversion->result();
        if (result.outcome == calibdata::ConversionOutcome::Failed)
            r = refusedCenterFile(calibdata::ConversionFailureText(chosen, result.reason));
        // Declined: the converted file already there is read.
        else
            path = conversion->path();
    }
    // Reading is skipped once the conversion has already failed.
    if (r.message.empty()) {
        try {
            r.notice = ReadCenterRelativeTrial(path, state, chosen);
            r.view = CenterAnalysisViewFor(state);
            r.read = true;
        } catch (const calibdata::DropLineError& e) {
            r = refusedCenterFile(e.textFor(chosen));
        } catch (const std::exception& e) {
            r = refusedCenterFile("The relative drop data could not be read:" + plat::kCrLf + e.what());
        }
    }
    // A PDDX file read as it is leaves nothing aside.
    if (!conversion) return r;
    if (!r.read) {
        // The message is reworded to name the chosen file. Any problems from discarding follow
        // after a blank line.
        r.message = conversion->NamingChosen(std::move(r.message));
        const std::string problems = conversion->Discard();
        if (!problems.empty()) r.message += plat::kCrLf + plat::kCrLf + problems;
    } else {
        // The aside files go to the caller and replace the trial's files only when the trial is
        // accepted.
        r.trialFiles = conversion->Keep();
    }
    return r;
}

}  // namespace relative
