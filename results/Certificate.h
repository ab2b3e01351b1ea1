#pragma once
// The calibration certificate: the template "CertificateTemplate.rtf" filled with the
// calibration's values, its load cell or deflection sensor part cut when that calibration
// was not accepted, and saved as "CalibrationCertificate" + date + ".rtf" in the interim
// folder and the output date folder.
//
// Every placeholder and marker is located in the template's own text (the rich-text
// document model, platform/Rtf.h) before anything is inserted, so a value holding a later
// placeholder or marker word ("SN1007", "Load Cell Calibration Services") can never be
// taken for one. The values and the cuts are then applied to the template's source in one
// pass (plat::editRtfSource), which escapes whatever they hold and keeps everything else of
// the template byte for byte: pictures, headers, footers, styles, page setup. The fill
// takes time linear in the template's size. A value's tabs and line ends become tabs and
// paragraph ends; it keeps the character format of the placeholder it replaces.
#include "calibdata/CalibState.h"
#include "platform/DateTime.h"
#include "platform/Rtf.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace results {

inline constexpr std::string_view kCertificateTemplateName = "CertificateTemplate.rtf";
inline constexpr std::string_view kLoadCellMarker = "LOAD CELL CALIBRATION";
inline constexpr std::string_view kSensorMarker = "DEFLECTION SENSOR CALIBRATION";
inline constexpr std::string_view kMessagesMarker = "Messages:";

// The placeholders in the order the certificate fills them (the header fields, the load
// cell part, the sensor part, then the messages marker).
const std::vector<std::string>& CertificatePlaceholders();

// What the certificate reads besides the calibration state.
struct CertificateInputs {
    bool loadCellAccepted = false;  // the results page's Load Cell option shows green
    bool sensorsAccepted = false;   // its Deflection Sensors option shows green
    std::string setupComment;       // the setup page's comment box
    plat::DateTime today;
};

// A template that lacks the marker of a part to be cut, or holds it out of order.
class CertificateTemplateError : public std::runtime_error {
public:
    explicit CertificateTemplateError(std::string marker);
    const std::string& marker() const { return marker_; }

private:
    std::string marker_;
};

struct Certificate {
    plat::RtfDocument document;  // what the page shows and prints
    std::string source;          // the saved rich text, with 1-inch left and right margins
    bool saved = false;          // ProduceCertificate wrote both copies
};

// "Dynatest", "Carlbro", "JILS", "KUAB" for makers 0 to 3; "" otherwise.
std::string ManufacturerName(std::int32_t manufacturer);
// One CR LF ended line per sensor: serial, initial gain, four reference and four relative
// trial gains (empty past the trial counts), final gain; eleven fields, ten tabs.
std::string SensorTable(const calibdata::CalibState& state);
// "Messages:" and the verdicts, notes and comment lines that follow it.
std::string MessagesBlock(const calibdata::CalibState& state, const std::string& setupComment);
// Every "\viewkind4" control word of a source gets "\margl1440\margr1440" after it.
std::string WithInchMargins(std::string source);
// "CalibrationCertificate" + date ("dd-mmm-yyyy") + ".rtf".
std::string CertificateFileName(const plat::DateTime& today);

// Fills the template (its bytes). Throws CertificateTemplateError when a part is to be
// cut and its marker (or the one that ends it) is missing.
Certificate FillCertificate(std::string_view templateBytes, const calibdata::CalibState& state,
                            const CertificateInputs& in);

// Reads the template from the program folder, fills it and writes both copies (the source
// followed by CR LF, atomically). What cannot be done is told in a message box naming the
// file and the cause: no template or a missing marker (nothing written, nullopt), a copy
// that cannot be written (the other is still written).
std::optional<Certificate> ProduceCertificate(const calibdata::CalibState& state, const CertificateInputs& in);

// Puts the template into the program folder when none is there, so that a center can adapt
// it. Returns an empty text, or why it could not be written.
std::string InstallCertificateTemplate(const std::filesystem::path& programFolder, std::string_view bytes);

}  // namespace results
