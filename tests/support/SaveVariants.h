#pragma once
// The damaged copies of a saved calibration that its continue and its review are tried with:
// every key line of the file removed, emptied, given a value of the wrong type, given twice
// with two values, a list with an item emptied, a count changed; a section given twice with
// another value; the file cut at several places after its first lines.
// Compiled once, in SaveVariants.cpp (the test support library).
#include <cstddef>
#include <string>
#include <vector>

namespace skmtest {

struct SavedLine {
    std::string key;
    std::string value;
    std::size_t at = 0;   // the line's first byte
    std::size_t end = 0;  // its line end
};

// The key lines of a text with CR LF line ends, blanks around the key and the value removed.
std::vector<SavedLine> SavedLines(const std::string& text);

struct SaveVariant {
    enum class Kind {
        Removed,
        Emptied,
        WrongType,
        GivenTwice,
        EmptyItem,
        CountChanged,
        SectionTwice,
        Cut,
        SectionRenamed,  // the file's first section under another name
        SectionRemoved,  // the file's first section gone with its keys
        Marked,          // the whole save with a byte-order mark
        HeadingUnclosed, // the whole save with the "]" of one heading lost
        Moved,           // a key line moved under the heading of another section
        DecimalComma,    // a key's number written with a decimal comma
        OtherDateKind,   // a date's value a clock time ("08:05"), a time's value a date ("2026-12-17")
    };
    Kind kind;
    std::string what;
    std::string key;  // the key changed; empty for a cut or a count changed (the refusal names a key it counts)
    std::string text;
};

// Every variant of `good`; `section` and `key`, `other` give the section repeated at the end
// with another value of its key.
std::vector<SaveVariant> SaveVariants(const std::string& good, const std::string& section,
                                      const std::string& key, const std::string& other);

// The forms of a save that an editor or an older save leaves without the version line
// ("InterimFileVersion", which only this program's saves write): the save without it as it
// stands (kind Removed, key "InterimFileVersion"), then with every key line in turn removed as
// well, and with its first section renamed or removed (the version line is in that section).
// A renamed or removed section names its first key, the first that the check of a save meets
// missing.
std::vector<SaveVariant> VersionlessVariants(const std::string& good);

// The save as a Windows editor writes it back, with a UTF-8 byte-order mark before its first
// line: each key line removed in turn (Kind::Removed, as SaveVariants gives them), and the
// whole save (Kind::Marked). A mark is no part of the file: each reads as the same text
// without it.
std::vector<SaveVariant> MarkedSaveVariants(const std::string& good);

// A heading whose "]" is missing ("[Device Calibration") heads the section it names, as the
// classic profile functions read it: each heading of the save with its "]" lost, the save read
// as itself (Kind::HeadingUnclosed); and each key given again with another value on the line
// after such a heading of its own section, the key given twice in its section
// (Kind::GivenTwice).
std::vector<SaveVariant> UnclosedHeadingVariants(const std::string& good);

// What a hand, an editor, a device in another locale or an interrupted copy makes of a save,
// each key line in turn: removed (Kind::Removed), moved under the heading of every other
// section of the file (Kind::Moved), its number written with a decimal comma
// (Kind::DecimalComma: the point of the value's first number a comma, or ",0" after a number
// without a point; only a value whose first item is a number), a date's value a clock time and
// a time's value a date (Kind::OtherDateKind: only a value that is one as the save writes
// them, "dd-mmm-yyyy", "mm-dd-yyyy", "m/d/yyyy", "hh:nn"); and the file cut after each of its
// lines (Kind::Cut,
// its key empty: the keys cut away are those of the lines of `good` from its length on), the
// whole file aside.
std::vector<SaveVariant> EditedSaveVariants(const std::string& good);

// What becomes of a variant of a save (the setup's FWD data set holding its load plate's
// radius and the serials): refused; taken though its key changed (a text that a save may
// write empty emptied, a free text given any text, a folder key removed as a folder never
// set is not written, the version removed (a save without it is held to the same keys), an
// optional element of the FWD's data set that its own file may not give); the key is one the
// restore does not read back (a date or time of them only removed: one given is a date or a
// time); the folder key names a folder that is not there (the
// continue's reading finds it as it goes).
enum class SaveOutcome { Refused, Taken, NotReadBack, FolderNotThere };

SaveOutcome ExpectedOutcome(const SaveVariant& v);

}  // namespace skmtest
