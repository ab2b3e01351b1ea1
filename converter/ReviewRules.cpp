/*
 * Turns plain strings into what the review and Add Tests windows need: a path's file name, the
 * proposed output path, the closing question and the parsed drop count.
 */
#include "converter/ReviewRules.h"

#include "converter/TextRoutines.h"
#include "platform/Grammar.h"
#include "platform/LineEnd.h"
#include "platform/Text1252.h"


namespace velkorn {

std::string FileNamePart(const std::string& path) {
    // Only "/" is looked for: "/data/run.F25" gives "run.F25", and a path without "/" comes back
    // whole.
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string DefaultOutputName(const std::string& sourcePath) {
    return calibdata::PathWithoutExtension(sourcePath) + ".DDX";
}

std::string UnsavedQuestionText(const std::string& defaultOutputName) {
    return "PDDX file has not been saved." + plat::kCrLf + "Do you want to save " + defaultOutputName + "?";
}

std::string DropCountPrompt(const std::string& testLocationNumber) {
    return "How many drops are associated with Test Location " + testLocationNumber;
}

DropCountAnswer ParseDropCount(const std::optional<std::string>& answer) {
    // Cancel arrives as no value at all and gives NoDrops with a count of 0.
    if (!answer) return {};
    if (plat::TrimSpacesAndTabs(*answer).empty()) return {};
    // The bound of 32767 is the largest std::int16_t, so the cast below keeps the value Digits
    // returns.
    const std::optional<long long> v = plat::grammar::Digits(*answer, 32767);
    if (!v) return {DropCountAnswer::Invalid, 0};
    return {DropCountAnswer::Count, static_cast<std::int16_t>(*v)};
}

}  // namespace velkorn
