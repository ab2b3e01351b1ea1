/*
 * Fills the certificate template with the calibration's values and saves it. FillCertificate
 * parses the template into a document with a map to its source, lets a Locator claim every header
 * field, the three part markers and then the part fields in the untouched text, and turns them
 * into edits: the values, and cuts for each part not accepted. The edits go into the template's
 * source when the map covers every plain character, else into the document model, which is then
 * written as rich text. ProduceCertificate reads the template, fills it, writes its copies and
 * reports each failure in a message box.
 */
#include "results/Certificate.h"

#include "calibdata/CenterConfig.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "platform/Seams.h"
#include "platform/Text1252.h"
#include "results/ViewModel.h"

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

namespace results {

namespace {


// Claimed before the markers and the part fields, so these words win any place the later ones
// could also match.
const std::vector<std::string> kHeaderFields = {
    "CalibrationDate", "CenterName", "CenterOperatorName", "FWDOwner", "FWDManufacturer", "FWDUnit",
    "FWDSerialNumber", "FWDOperator", "LCName", "AccelName", "versionNumber",
};
// "LC1" to "LC3" carry their trial number at index 2, "LCG1" to "LCG3" at index 3; loadCellValue
// reads the digit from there.
const std::vector<std::string> kLoadCellFields = {
    "LCSerialNumber", "LCInit", "LC1", "LCG1", "LC2", "LCG2", "LC3", "LCG3", "LCAvg", "LCFin",
};
// "Ref1" to "Rel4" carry their trial number at index 3; "SN1" stands for the whole sensor table.
const std::vector<std::string> kSensorFields = {
    "Ref1", "Rel1", "Ref2", "Rel2", "Ref3", "Rel3", "Ref4", "Rel4", "SN1",
};

// A negative count gives 0 and one past `most` gives `most`: a count of 6 with 4 as most reads 4
// trials.
int clampCount(int n, int most) { return std::clamp(n, 0, most); }

std::string gain(double value) { return plat::Format(value, "0.000"); }

// Where the template's own words stand: each located once, never inside a range another
// word already holds, searched from the second character on without regard to case.
class Locator {
public:
    explicit Locator(const plat::RtfDocument& doc) : text_(plat::foldedPlainText(doc)) {}

    // Returns a position in the folded plain text and records [at, at + size) as claimed. Ranges
    // are half-open: with [10, 13) claimed, a find at 12 of a three-letter word spans [12, 15),
    // overlaps, and the search goes on from 13; a find at 13 would not overlap.
    std::optional<std::size_t> claim(std::string_view word) {
        const std::string folded = fold(word);
        std::size_t from = 1;
        for (std::size_t at; (at = text_.find(folded, from)) != std::string::npos;) {
            const std::size_t end = at + word.size();
            const bool overlaps = std::any_of(claimed_.begin(), claimed_.end(), [&](const auto& r) {
                return at < r.second && r.first < end;
            });
            if (!overlaps) {
                claimed_.emplace_back(at, end);
                return at;
            }
            from = at + 1;
        }
        return std::nullopt;
    }

private:
    // A word folded as the text is (foldedPlainText: the code page's capitals).
    static std::string fold(std::string_view word) { return plat::toUpper1252(word); }

    std::string text_;
    std::vector<std::pair<std::size_t, std::size_t>> claimed_;
};

// A replacement in plain-text positions; a cut is an Edit with empty text spanning from one marker
// up to the next.
struct Edit {
    std::size_t pos;
    std::size_t length;
    std::string text;
};

std::string loadCellValue(const calibdata::CalibState& s, const std::string& field) {
    const int trials = clampCount(s.LoadCellRefTrials, 4);
    if (field == "LCSerialNumber") return s.LoadCell.Serial;
    if (field == "LCInit") return gain(s.LoadCell.InitialGain);
    if (field == "LCAvg") {
        if (trials == 0) return "";
        double sum = 0;
        for (int i = 0; i < trials; ++i) sum += s.LoadCell.Trial(i).Gain;
        return gain(sum / trials);
    }
    if (field == "LCFin") return gain(s.LoadCell.NewGain);
    if (field.rfind("LCG", 0) == 0) {
        const int i = field[3] - '0';
        return i <= trials ? gain(s.LoadCell.Trial(i - 1).Gain) : "";
    }
    // Only "LC1" to "LC3" reach here, every other load cell field having returned above.
    const int i = field[2] - '0';  // "LC" + i
    return i <= trials ? std::to_string(i) : "";
}

// The prefix picks the count: "Ref3" with 2 reference trials gives "", "Rel2" with 3 relative
// trials gives "2".
std::string sensorHeading(const calibdata::CalibState& s, const std::string& field) {
    const int i = field[3] - '0';
    const int trials = field.rfind("Ref", 0) == 0 ? clampCount(s.RefTrials, 4) : clampCount(s.RelTrials, 4);
    return i <= trials ? std::to_string(i) : "";
}

// Any field not matched above is taken as "versionNumber".
std::string headerValue(const calibdata::CalibState& s, const std::string& field, const CertificateInputs& in) {
    if (field == "CalibrationDate") return plat::Format(in.today, "dd-mmm-yyyy");
    if (field == "CenterName") return s.CalibrationCenter;
    if (field == "CenterOperatorName") return s.CalibrationCenterOperator;
    if (field == "FWDOwner") return s.DeviceOwner;
    if (field == "FWDManufacturer") return ManufacturerName(s.Manufacturer);
    if (field == "FWDUnit") return s.DeviceModelNumber;
    if (field == "FWDSerialNumber") return s.DeviceSerialNumber;
    if (field == "FWDOperator") return s.OperatorName;
    if (field == "LCName") return s.ReferenceLoadCellName;
    if (field == "AccelName") return "SN " + s.AccelerometerSerialNumber;
    const calibdata::ProgramVersionInfo& v = calibdata::ProgramVersion();  // "versionNumber"
    return "Version " + std::to_string(v.Major) + "." + std::to_string(v.Minor) + "." + std::to_string(v.Revision);
}

void warn(const std::string& text) { plat::MsgBox(text, plat::vbOKOnly + plat::vbExclamation); }

}  // namespace

CertificateTemplateError::CertificateTemplateError(std::string marker)
    : std::runtime_error("The certificate template has no \"" + marker + "\" where a part of it ends or begins."),
      marker_(std::move(marker)) {}

// Built on the first call and kept; later calls return the same vector.
const std::vector<std::string>& CertificatePlaceholders() {
    static const std::vector<std::string> all = [] {
        std::vector<std::string> v = kHeaderFields;
        v.insert(v.end(), kLoadCellFields.begin(), kLoadCellFields.end());
        v.insert(v.end(), kSensorFields.begin(), kSensorFields.end());
        v.emplace_back(kMessagesMarker);
        return v;
    }();
    return all;
}

std::string ManufacturerName(std::int32_t manufacturer) {
    switch (manufacturer) {
    case 0: return "Dynatest";
    case 1: return "Carlbro";
    case 2: return "JILS";
    case 3: return "KUAB";
    default: return "";
    }
}

// At most 12 sensors and 4 trials of each kind are read, whatever the counts hold; a column past
// its trial count stays empty but keeps its tab, so every line has the same columns.
std::string SensorTable(const calibdata::CalibState& s) {
    const int sensors = clampCount(s.NumberOfDeflectionSensors, 12);
    const int ref = clampCount(s.RefTrials, 4);
    const int rel = clampCount(s.RelTrials, 4);
    std::string out;
    for (int j = 0; j < sensors; ++j) {
        const calibdata::SensorRec& sensor = s.SensorData(j);
        out += sensor.Serial;
        out += '\t' + gain(sensor.InitialGain);
        for (int k = 0; k < 4; ++k) out += '\t' + (k < ref ? gain(sensor.RefTrial(k).Gain) : std::string());
        for (int k = 0; k < 4; ++k) out += '\t' + (k < rel ? gain(sensor.RelTrial(k).Gain) : std::string());
        out += '\t' + gain(sensor.FinalGain);
        out += kCrLf;
    }
    return out;
}

// The block begins with the marker itself, since it replaces the marker in the template. The setup
// comment only decides whether "Comments:" appears; the lines printed are every comment line of
// the state.
std::string MessagesBlock(const calibdata::CalibState& s, const std::string& setupComment) {
    const std::string indent(5, ' ');
    std::string out = std::string(kMessagesMarker) + kCrLf;
    if (!s.LoadCellMessage.empty()) out += "Load Cell:" + std::string(kCrLf) + indent + s.LoadCellMessage + kCrLf;
    if (!s.RefCalMessages(0).empty())
        out += "Sensor Reference Calibration:" + std::string(kCrLf) + indent + s.RefCalMessages(0);
    for (int k = 1; k <= 3; ++k) out += kCrLf + s.RefCalMessages(k);
    if (!s.RelCalMessage.empty())
        out += "Sensor Relative Calibration:" + std::string(kCrLf) + indent + s.RelCalMessage + kCrLf;
    if (!setupComment.empty()) {
        out += "Comments:" + std::string(kCrLf);
        for (int k = 0; k < calibdata::CalibLimits::CommentLines; ++k) out += indent + s.CalibrationComment(k) + kCrLf;
    }
    return out;
}

std::string WithInchMargins(std::string source) {
    static constexpr std::string_view kWord = "\\viewkind4";
    static constexpr std::string_view kMargins = "\\margl1440\\margr1440";
    std::size_t at = 0;
    while ((at = source.find(kWord, at)) != std::string::npos) {
        // A backslash escaped by the one before it is text, not the control word.
        std::size_t slashes = 0;
        while (slashes < at && source[at - 1 - slashes] == '\\') ++slashes;
        at += kWord.size();
        // An even run of backslashes before the match escapes only itself: with three before the
        // word, two make a literal backslash and the third begins the control word, so margins go
        // in; with one before it, the word is text.
        if (slashes % 2 == 0) {
            source.insert(at, kMargins);
            at += kMargins.size();
        }
    }
    return source;
}

std::string CertificateFileName(const plat::DateTime& today) {
    return "CalibrationCertificate" + plat::Format(today, "dd-mmm-yyyy") + ".rtf";
}

Certificate FillCertificate(std::string_view templateBytes, const calibdata::CalibState& s,
                            const CertificateInputs& in) {
    Certificate out;
    plat::RtfSourceMap map;
    out.document = plat::parseRtf(templateBytes, map);
    plat::RtfDocument& doc = out.document;

    // Every word is located in the untouched template before anything changes.
    Locator where(doc);
    std::vector<std::pair<std::string, std::optional<std::size_t>>> header, loadCell, sensor;
    for (const std::string& f : kHeaderFields) header.emplace_back(f, where.claim(f));
    const std::optional<std::size_t> p1 = where.claim(kLoadCellMarker);
    const std::optional<std::size_t> p2 = where.claim(kSensorMarker);
    const std::optional<std::size_t> p3 = where.claim(kMessagesMarker);
    for (const std::string& f : kLoadCellFields) loadCell.emplace_back(f, where.claim(f));
    for (const std::string& f : kSensorFields) sensor.emplace_back(f, where.claim(f));

    std::vector<Edit> edits;
    std::vector<std::pair<std::size_t, std::size_t>> cuts;
    // A part runs from its marker up to the next one, which stays: with the load cell marker at
    // 200 and the sensor marker at 900, [200, 900) is cut. The ending marker must come after the
    // opening one, else the cut would run backwards.
    if (!in.loadCellAccepted) {
        if (!p1) throw CertificateTemplateError(std::string(kLoadCellMarker));
        if (!p2 || *p2 < *p1) throw CertificateTemplateError(std::string(kSensorMarker));
        cuts.emplace_back(*p1, *p2);
    }
    if (!in.sensorsAccepted) {
        if (!p2) throw CertificateTemplateError(std::string(kSensorMarker));
        if (!p3 || *p3 < *p2) throw CertificateTemplateError(std::string(kMessagesMarker));
        cuts.emplace_back(*p2, *p3);
    }
    // A placeholder the template lacks is skipped without error; only the markers of a part being
    // cut are required.
    auto add = [&](const std::string& field, std::optional<std::size_t> at, std::string value) {
        if (at) edits.push_back({*at, field.size(), std::move(value)});
    };
    for (const auto& [f, at] : header) add(f, at, headerValue(s, f, in));
    if (in.loadCellAccepted)
        for (const auto& [f, at] : loadCell) add(f, at, loadCellValue(s, f));
    if (in.sensorsAccepted)
        for (const auto& [f, at] : sensor) add(f, at, f == "SN1" ? SensorTable(s) : sensorHeading(s, f));
    add(std::string(kMessagesMarker), p3, MessagesBlock(s, in.setupComment));

    // A value inside a part that is cut goes with it.
    std::erase_if(edits, [&](const Edit& e) {
        return std::any_of(cuts.begin(), cuts.end(), [&](const auto& c) { return e.pos >= c.first && e.pos < c.second; });
    });
    // Added after the erase so that a cut is never removed by its own range.
    for (const auto& [from, to] : cuts) edits.push_back({from, to - from, std::string()});

    // The source is edited only when each plain character has a source position in the map;
    // otherwise edits could not be mapped back.
    if (doc.wasRtf && plat::plainLength(doc) == map.size()) {
        // The template's own source with the edits in place: whatever they do not touch
        // (a center's logo, headers, footers, page setup) stays as the template has it.
        std::vector<plat::RtfTextEdit> sourceEdits;
        sourceEdits.reserve(edits.size());
        for (Edit& e : edits) sourceEdits.push_back({e.pos, e.length, std::move(e.text)});
        const std::string filled = plat::editRtfSource(templateBytes, map, std::move(sourceEdits));
        // The shown document is parsed again from the filled source, so the page shows exactly
        // what is saved.
        out.document = plat::parseRtf(filled);
        out.source = WithInchMargins(filled);
        return out;
    }
    // A template of plain text: the document written as rich text.
    std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.pos > b.pos; });
    for (const Edit& e : edits) plat::replaceRange(doc, e.pos, e.length, e.text);
    out.source = WithInchMargins(plat::writeRtf(doc));
    return out;
}

std::optional<Certificate> ProduceCertificate(const calibdata::CalibState& s, const CertificateInputs& in) {
    const fs::path templatePath =
        plat::findNoCase(s.ProgramFolder, kCertificateTemplateName).value_or(s.ProgramFolder / kCertificateTemplateName);
    std::string bytes;
    try {
        bytes = plat::readFileBytes(templatePath);
    } catch (const plat::FileError& e) {
        warn("The certificate template cannot be read:" + std::string(kCrLf) + templatePath.string() + kCrLf +
               e.description() + kCrLf + "No certificate was made.");
        return std::nullopt;
    }
    Certificate cert;
    try {
        cert = FillCertificate(bytes, s, in);
    } catch (const CertificateTemplateError& e) {
        warn("The certificate template " + templatePath.string() + kCrLf + "has no \"" + e.marker() +
               "\" where a part of it begins or ends." + kCrLf + "No certificate was made.");
        return std::nullopt;
    }

    const std::string name = CertificateFileName(in.today);
    std::vector<fs::path> targets{s.ProgramFolder / s.InterimBaseName / name};
    if (s.DeviceOwnerSNDateFolder) targets.push_back(*s.DeviceOwnerSNDateFolder / name);
    const std::string bytesOut = cert.source + kCrLf;
    // True only when the date folder exists; any failed copy makes it false, the other copy still
    // being written.
    cert.saved = s.DeviceOwnerSNDateFolder.has_value();
    for (const fs::path& target : targets) {
        try {
            plat::saveRtfFile(target, bytesOut);
        } catch (const plat::FileError& e) {
            cert.saved = false;
            warn("Unable to save the certificate:" + std::string(kCrLf) + target.string() + kCrLf + e.description());
        }
    }
    if (!s.DeviceOwnerSNDateFolder)
        warn("Unable to save the certificate in the calibration's output folder:" + std::string(kCrLf) +
               "the output folder of the calibration has not been made.");
    return cert;
}

std::string InstallCertificateTemplate(const fs::path& programFolder, std::string_view bytes) {
    std::error_code ec;
    // A template of the name in any case is kept as it is, so a center's adapted template is never
    // overwritten.
    if (plat::findNoCase(programFolder, kCertificateTemplateName)) return {};
    const fs::path target = programFolder / kCertificateTemplateName;
    // symlink_status sees the link itself, so a link pointing nowhere still counts as present.
    if (fs::exists(fs::symlink_status(target, ec))) return {};  // a dangling link: leave it to the operator
    try {
        plat::writeFileAtomic(target, bytes);
    } catch (const plat::FileError& e) {
        return e.what();
    }
    return {};
}

}  // namespace results
