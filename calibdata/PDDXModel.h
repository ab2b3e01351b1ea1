#pragma once
// The PDDX data model: a data set (`PDDXFile`) of named sections (`PDDXSection`), each an
// ordered set of keys with their values (`PDDXElement`).
//
// A data set is born holding a template (a `PDDXSchema`: its sections and elements with
// their data types and initial values) and behaves by a small `PDDXPolicy` (duplicate
// rules, whether empty sections are written, how counters are read). The calibration
// program's template and policy are `SkellmarPDDXSchema()`; another program builds its own
// `PDDXSchema` (a static object, see below) and passes it to the `PDDXFile` constructor.
// Nothing else has to be copied or derived. For example, another program's template:
//
//   const PDDXSchema& OtherSchema() {
//       static const PDDXSchema s = [] {
//           PDDXSchema x;
//           x.Sections = {{"Pavement Deflection Data Exchange File", {{"PDDXVersionNumber", "", pddxNumber, "1.0"}}}};
//           x.TestLocation = SkellmarPDDXSchema().TestLocation;
//           x.Policy.DuplicateSectionIsError = true;   // AddSection of a present name throws
//           x.Policy.DuplicateElementIsError = false;  // AddElement of a present handle keeps the old one
//           x.Policy.WriteEmptySections = true;
//           x.Policy.SectionCounter = PDDXCounterRule::BlankIsZero;
//           return x;
//       }();
//       return s;
//   }
//   PDDXFile f(OtherSchema());
//
// Operations that only one program has (the converter's PDDXFile.AddDropData, for one)
// are free functions of that program on top of these classes.
//
// Keyed collections keep insertion order (= output order) and look keys up without regard
// to ASCII case through a hash index, so look-ups stay O(1) in data sets with thousands of
// sections. A key is fixed when the entry is added: renaming an element's `Handle` later
// changes what is written, not what it is found under.
//
// Events are synchronous callbacks, run in the order they were connected:
//   setValue on an element -> the element's ValueChange handlers -> the owning data set's
//   ElementChange handlers (with the element). Raised on every assignment, also when the
//   text does not change. `Invalid` is declared for viewers; nothing raises it.
//
// Errors are exceptions derived from `PDDXError` (a std::runtime_error); callers catch them.
//
// Single-threaded: a data set and its handlers belong to one thread.
#include "calibdata/CalibState.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace calibdata {

// ---------------------------------------------------------------------------------------
// Errors

// The errors' destructors are out of line (PDDXModel.cpp), so that their virtual tables
// and types are emitted once.
class PDDXError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    ~PDDXError() override;
};
// A section name or key that the collection does not hold (the classic "invalid argument").
class PDDXKeyNotFound : public PDDXError {
public:
    explicit PDDXKeyNotFound(std::string_view key);
    ~PDDXKeyNotFound() override;
    const std::string& key() const { return key_; }

private:
    std::string key_;
};
// Adding a key that the collection holds already (in any case).
class PDDXDuplicateKey : public PDDXError {
public:
    explicit PDDXDuplicateKey(std::string_view key);
    ~PDDXDuplicateKey() override;
    const std::string& key() const { return key_; }

private:
    std::string key_;
};
// A counter whose text is not a whole number ("Type mismatch").
class PDDXConversionError : public PDDXError {
public:
    PDDXConversionError(std::string_view key, std::string_view text);
    ~PDDXConversionError() override;
};
// A counter or number that passes the 16-bit range ("Overflow").
class PDDXOverflowError : public PDDXError {
public:
    PDDXOverflowError(std::string_view key, std::string_view text);
    ~PDDXOverflowError() override;
};

// ---------------------------------------------------------------------------------------
// Data types, template and policy

enum PDDXDataType : std::int32_t {
    pddxNumber = 1,
    pddxText = 2,
    pddxTime = 3,
    pddxDate = 4,
    pddxUnit = 5,
};

// One row of a template: key, description (never written), data type, initial value.
struct PDDXElementRow {
    std::string Handle;
    std::string Description;
    std::int32_t DataType = pddxText;
    std::string Value;
};
struct PDDXSectionRow {
    std::string Name;
    std::vector<PDDXElementRow> Elements;
};

// How a counter's text becomes a whole number when a numbered section or drop is added
// with the number 0 ("next one").
enum class PDDXCounterRule {
    // Blanks stripped, "0" put in front, then converted: empty counts as 0; "-3" is not a number.
    ZeroPrefixed,
    // Empty or blank counts as 0; anything else converted as it stands.
    BlankIsZero,
    // Converted as it stands: empty is not a number.
    Strict,
};

struct PDDXPolicy {
    // Adding a section whose name exists: true throws PDDXDuplicateKey, false keeps the
    // existing section silently (and the elements then added to it meet the element rule).
    bool DuplicateSectionIsError = false;
    // Adding an element whose handle exists: true throws PDDXDuplicateKey, false returns the
    // existing element unchanged. Either way the existing element keeps its value.
    bool DuplicateElementIsError = true;
    // Write a section none of whose elements has a value (as its header and an empty line).
    bool WriteEmptySections = false;
    // Counter rules of AddTestLocation(0) / AddOrvaneHistory(0) and of AddDropData(0).
    PDDXCounterRule SectionCounter = PDDXCounterRule::ZeroPrefixed;
    PDDXCounterRule DropCounter = PDDXCounterRule::Strict;
};

// A program's template. Must outlive every data set built from it: keep it in a function-
// local static and return it by reference, as SkellmarPDDXSchema() does.
struct PDDXSchema {
    std::vector<PDDXSectionRow> Sections;        // built in this order at construction
    std::vector<PDDXElementRow> TestLocation;    // elements of "Test Location " + n
    std::vector<PDDXElementRow> CalibrationRecord;  // elements of "Device Calibration_" + n
    PDDXPolicy Policy;
};

// The calibration program's template: nine sections, 107 elements, four initial values.
const PDDXSchema& SkellmarPDDXSchema();

// Names used by the counters and readers.
namespace pddx {
inline constexpr std::string_view kDeflectionData = "Deflection Data";
inline constexpr std::string_view kNumberOfTestLocations = "NumberOfTestLocations";
inline constexpr std::string_view kDeviceCalibration = "Device Calibration";
inline constexpr std::string_view kNumberCalibrations = "NumberCalibrations";
inline constexpr std::string_view kDeviceConfiguration = "Device Configuration";
inline constexpr std::string_view kNumberOfDeflectionSensors = "NumberOfDeflectionSensors";
inline constexpr std::string_view kNumberOfDrops = "NumberOfDrops";
inline constexpr std::string_view kTestLocationPrefix = "Test Location ";        // + n
inline constexpr std::string_view kCalibrationRecordPrefix = "Device Calibration_";  // + n
inline constexpr std::string_view kDropDataPrefix = "DropData_";                  // + n

// `s` between double quotes, as error messages name keys, texts and files.
std::string Quoted(std::string_view s);
// Case-insensitive (ASCII) comparison and hashing used by the collections.
bool EqualNoCase(std::string_view a, std::string_view b);
std::size_t HashNoCase(std::string_view s);
// A whole number as decimal text: a leading "-" when negative, no blanks, no leading zeros.
std::string NumberText(long long n);
// A count's text through the grammar's whole-number rule (plat::grammar::Whole16: blanks and
// tabs around, a sign and digits alone): a 16-bit whole number, a whole number beyond 16 bits,
// or no whole number at all ("3.5", "7.0", "1e1", "&H10", "4,5", a letter: never rounded or
// read as another number).
enum class CountKind { NotANumber, Whole, OutOfRange };
struct Count {
    CountKind kind = CountKind::NotANumber;
    int value = 0;  // when Whole
};
Count ClassifyCount(std::string_view text);
// Reads a counter's text by `rule` as a 16-bit whole number (ClassifyCount). Throws
// PDDXConversionError (no whole number) / PDDXOverflowError (past 16 bits) naming `key`.
std::int16_t ReadCounter(std::string_view text, PDDXCounterRule rule, std::string_view key);
// The same conversion without exceptions: false when not a whole number or out of 16 bits.
bool TryWhole16(std::string_view text, std::int16_t& out);
}  // namespace pddx

// ---------------------------------------------------------------------------------------
// Keyed collection: insertion order, case-insensitive O(1) look-up, owns its items.

template <class T>
class PDDXCollection {
    struct Entry {
        std::string key;       // as added
        std::uint32_t hash;    // HashNoCase(key), truncated
        T* item;
        bool pooled;           // made in the pool (else owned alone, from Add)
    };
    // Items made by Emplace live in blocks, several to an allocation: large data sets
    // hold hundreds of thousands of elements.
    struct Block {
        std::unique_ptr<unsigned char[]> bytes;
        std::size_t capacity = 0;
        std::size_t used = 0;
    };

public:
    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = T*;
        using reference = T&;
        iterator() = default;
        explicit iterator(typename std::vector<Entry>::const_iterator it) : it_(it) {}
        T& operator*() const { return *it_->item; }
        T* operator->() const { return it_->item; }
        iterator& operator++() { ++it_; return *this; }
        iterator operator++(int) { iterator t = *this; ++it_; return t; }
        bool operator==(const iterator& o) const { return it_ == o.it_; }
        bool operator!=(const iterator& o) const { return it_ != o.it_; }

    private:
        typename std::vector<Entry>::const_iterator it_;
    };

    PDDXCollection() = default;
    PDDXCollection(PDDXCollection&& o) noexcept
        : items_(std::move(o.items_)), slots_(std::move(o.slots_)), blocks_(std::move(o.blocks_)) {
        o.items_.clear();
        o.slots_.clear();
        o.blocks_.clear();
    }
    PDDXCollection& operator=(PDDXCollection&& o) noexcept {
        if (this != &o) {
            destroyAll();
            items_ = std::move(o.items_);
            slots_ = std::move(o.slots_);
            blocks_ = std::move(o.blocks_);
            o.items_.clear();
            o.slots_.clear();
            o.blocks_.clear();
        }
        return *this;
    }
    PDDXCollection(const PDDXCollection&) = delete;
    PDDXCollection& operator=(const PDDXCollection&) = delete;
    ~PDDXCollection() { destroyAll(); }

    std::size_t Count() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    bool Contains(std::string_view key) const { return slotOf(key, hashOf(key)) != kNone; }
    // nullptr when absent.
    T* Find(std::string_view key) const {
        std::size_t i = slotOf(key, hashOf(key));
        return i == kNone ? nullptr : items_[slots_[i] - 1].item;
    }
    // Throws PDDXKeyNotFound when absent.
    T& operator[](std::string_view key) const {
        if (T* p = Find(key)) return *p;
        throw PDDXKeyNotFound(key);
    }
    T& Item(std::string_view key) const { return (*this)[key]; }
    // By position, 0-based, in insertion order.
    T& At(std::size_t i) const { return *items_.at(i).item; }
    // The key an entry was added under (fixed at addition).
    const std::string& KeyAt(std::size_t i) const { return items_.at(i).key; }

    iterator begin() const { return iterator(items_.cbegin()); }
    iterator end() const { return iterator(items_.cend()); }

    // Adds `item` under `key`; throws PDDXDuplicateKey (and drops `item`) when the key exists.
    T& Add(std::string key, std::unique_ptr<T> item) {
        const std::uint32_t h = hashOf(key);
        if (slotOf(key, h) != kNone) throw PDDXDuplicateKey(key);
        T* p = item.get();
        append(std::move(key), h, p, false);
        item.release();
        return *p;
    }
    // Adds a default-made item under `key` and returns it; throws PDDXDuplicateKey (and
    // makes nothing) when the key exists.
    T& Emplace(std::string key) {
        const std::uint32_t h = hashOf(key);
        if (slotOf(key, h) != kNone) throw PDDXDuplicateKey(key);
        return emplaceNew(std::move(key), h);
    }
    // Adds a default-made item under `key` unless the key exists; returns the item and
    // whether it is new. One look-up for both.
    std::pair<T*, bool> TryEmplace(std::string_view key) {
        const std::uint32_t h = hashOf(key);
        if (const std::size_t i = slotOf(key, h); i != kNone) return {items_[slots_[i] - 1].item, false};
        return {&emplaceNew(std::string(key), h), true};
    }
    // Removes the entry of `key`; false when absent. O(n).
    bool Remove(std::string_view key) {
        std::size_t i = slotOf(key, hashOf(key));
        if (i == kNone) return false;
        auto it = items_.begin() + static_cast<std::ptrdiff_t>(slots_[i] - 1);
        destroy(*it);  // a pooled item's room is not reused
        items_.erase(it);
        rebuild(slots_.size());
        return true;
    }
    // Room for `n` items in all, so that adding them allocates once.
    void Reserve(std::size_t n) {
        items_.reserve(n);
        if (n * 2 > slots_.size()) rebuild(n * 2);
        std::size_t room = blocks_.empty() ? 0 : blocks_.back().capacity - blocks_.back().used;
        if (n > items_.size() + room) newBlock(n - items_.size());
    }

private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    T& emplaceNew(std::string&& key, std::uint32_t h) {
        if (blocks_.empty() || blocks_.back().used == blocks_.back().capacity) {
            const std::size_t cap = blocks_.empty() ? 4 : std::min<std::size_t>(blocks_.back().capacity * 2, 256);
            newBlock(cap);
        }
        Block& b = blocks_.back();
        T* p = new (b.bytes.get() + b.used * sizeof(T)) T();
        ++b.used;
        try {
            append(std::move(key), h, p, true);
        } catch (...) {
            p->~T();
            --b.used;
            throw;
        }
        return *p;
    }

    static std::uint32_t hashOf(std::string_view key) { return static_cast<std::uint32_t>(pddx::HashNoCase(key)); }
    // The slot holding `key`, or kNone.
    std::size_t slotOf(std::string_view key, std::uint32_t h) const {
        if (slots_.empty()) return kNone;
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = h & mask;; i = (i + 1) & mask) {
            const std::uint32_t s = slots_[i];
            if (s == 0) return kNone;
            const Entry& e = items_[s - 1];
            if (e.hash == h && pddx::EqualNoCase(e.key, key)) return i;
        }
    }
    void place(std::size_t itemIndex) {
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = items_[itemIndex].hash & mask;
        while (slots_[i] != 0) i = (i + 1) & mask;
        slots_[i] = static_cast<std::uint32_t>(itemIndex + 1);
    }
    void append(std::string&& key, std::uint32_t h, T* p, bool pooled) {
        if ((items_.size() + 1) * 2 > slots_.size()) rebuild(std::max<std::size_t>(8, (items_.size() + 1) * 2));
        if (items_.size() == items_.capacity()) items_.reserve(items_.size() * 2 + 4);
        items_.push_back(Entry{std::move(key), h, p, pooled});
        place(items_.size() - 1);
    }
    void newBlock(std::size_t capacity) {
        static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
        Block b;
        b.bytes.reset(new unsigned char[capacity * sizeof(T)]);
        b.capacity = capacity;
        blocks_.push_back(std::move(b));
    }
    static void destroy(Entry& e) {
        if (e.pooled) e.item->~T();
        else delete e.item;
        e.item = nullptr;
    }
    void destroyAll() {
        for (Entry& e : items_)
            if (e.item) destroy(e);
        items_.clear();
        blocks_.clear();
    }
    void rebuild(std::size_t atLeast) {
        std::size_t size = 8;
        while (size < atLeast) size *= 2;
        slots_.assign(size, 0);
        for (std::size_t k = 0; k < items_.size(); ++k) place(k);
    }

    std::vector<Entry> items_;
    std::vector<std::uint32_t> slots_;  // open addressing: 0 empty, else item index + 1
    std::vector<Block> blocks_;
};

class PDDXElement;
class PDDXSection;
class PDDXFile;
using PDDXElements = PDDXCollection<PDDXElement>;
using PDDXSections = PDDXCollection<PDDXSection>;

// A handler id returned by the Connect* calls, for Disconnect.
using PDDXHandlerId = std::size_t;

// ---------------------------------------------------------------------------------------

// Set by PDDXElement::PDDX_SectionName, read by PDDXSection::PDDX_Output right after each
// call. One per thread, so that data sets written on different threads cannot mix it up.
inline thread_local bool ElementHasValue = false;

class PDDXElement {
public:
    PDDXElement();
    ~PDDXElement();
    PDDXElement(const PDDXElement&) = delete;
    PDDXElement& operator=(const PDDXElement&) = delete;

    void setParent(PDDXSection* parent) { parent_ = parent; }
    PDDXSection* Parent() const { return parent_; }
    void setHandle(std::string handle) { handle_ = std::move(handle); }
    const std::string& Handle() const { return handle_; }
    void setDescription(std::string d) { description_ = std::move(d); }
    const std::string& Description() const { return description_; }
    void setDataType(std::int32_t t) { dataType_ = t; }
    std::int32_t DataType() const { return dataType_; }
    // Stores the text, raises ValueChange, then reports the change up to the data set.
    void setValue(std::string value);
    const std::string& Value() const { return value_; }
    bool Flagged() const { return flagged_; }
    void setFlagged(bool f) { flagged_ = f; }

    // Appends "Handle = Value" CR LF to `out` when the value is not empty. A line break
    // (CR LF, CR or LF) inside the handle or value is written as one blank, so that a value
    // can never start a line of its own.
    void PDDX_Output(std::string& out) const;
    // Sets ElementHasValue to whether the element has a value (the section writer's test);
    // returns the same.
    bool PDDX_SectionName() const { return ElementHasValue = !value_.empty(); }
    // The section name of the owning section, or empty without one.
    const std::string& SectionName() const;

    PDDXHandlerId ConnectValueChange(std::function<void()> handler);
    PDDXHandlerId ConnectInvalid(std::function<void()> handler);
    void Disconnect(PDDXHandlerId id);

private:
    friend class PDDXSection;  // packs and remakes its elements (PDDXSection::Pack)
    PDDXSection* parent_ = nullptr;
    std::string handle_;
    std::string description_;
    std::string value_;
    std::int32_t dataType_ = 0;
    bool flagged_ = false;
    // Handlers live out of line: most elements have none.
    struct Handlers;
    std::unique_ptr<Handlers> handlers_;
};

class PDDXSection {
public:
    PDDXSection();
    ~PDDXSection();
    PDDXSection(const PDDXSection&) = delete;
    PDDXSection& operator=(const PDDXSection&) = delete;

    void setHandle(std::string handle) { handle_ = std::move(handle); }
    const std::string& Handle() const { return handle_; }
    // Replaces the elements (they are re-parented to this section).
    void setElements(PDDXElements elements);
    const PDDXElements& Elements() const {
        if (packed_) unpack();
        return elements_;
    }
    void setParent(PDDXFile* parent) { parent_ = parent; }
    PDDXFile* Parent() const { return parent_; }

    // Makes an element (Parent, Handle, Description, DataType, then Value, which raises the
    // events) and adds it under `handle`. A handle the section holds already (any case):
    // by the policy, PDDXDuplicateKey, or the existing element is returned unchanged.
    // The duplicate test comes first, so no event is raised for an element that is dropped.
    PDDXElement& AddElement(std::string_view handle, std::string_view description, std::int32_t dataType,
                            std::string_view value);
    // Appends the section's text to `out` (see the writer: header, lines, empty line).
    void PDDX_Output(std::string& out) const;
    // Adds "DropData_" + n (type 1, empty). dropNum 0: n = "NumberOfDrops" + 1 by the
    // policy's DropCounter rule, stored back; otherwise n = dropNum and the counter is left.
    // Throws PDDXKeyNotFound (no "NumberOfDrops"), PDDXConversionError, PDDXOverflowError
    // (nothing changed then) or the duplicate error of AddElement.
    PDDXElement& AddDropData(std::int16_t dropNum = 0);
    // Adds "DropHistoryData_" + a + "_" + b (type 1, empty); counters untouched.
    PDDXElement& AddHistoryData(std::int16_t a, std::int16_t b);
    // Removes the element of `handle` (any case) when present; the other arguments, kept for
    // the interface's shape, are ignored. Returns whether an element was removed.
    bool RemoveElement(std::string_view handle, std::string_view description = {}, std::int32_t dataType = 0,
                       std::string_view value = {});

    PDDXElements& MutableElements() {
        if (packed_) unpack();
        return elements_;
    }

    // Keeps the elements as one compact record until they are next asked for: Elements(),
    // MutableElements() and every change make them again, with the same handles, data types
    // and values, in the same order (new objects: pointers to the old ones are no longer
    // valid). PDDX_Output writes a packed section as it is. A data set of tens of thousands
    // of test locations that is read and written once holds a fraction of the memory so.
    // Returns false, changing nothing, while an element has handlers, a description or a
    // flag, a data type outside 0..255 or a key other than its handle.
    bool Pack();
    bool Packed() const { return packed_ != nullptr; }
    // Room for the text PDDX_Output appends: its length, or more when a value holds a line
    // break (written as one blank) or a section without values is not written.
    std::size_t OutputSize() const;

private:
    friend class PDDXElement;
    void NotifyElementChanged(PDDXElement& element);
    void unpack() const;

    std::string handle_;
    mutable PDDXElements elements_;  // empty while packed
    PDDXFile* parent_ = nullptr;
    struct PackedElements;
    mutable std::unique_ptr<PackedElements> packed_;
};

class PDDXFile {
public:
    // A data set holding the calibration program's template.
    PDDXFile();
    // A data set holding `schema`'s template; `schema` must outlive the data set.
    explicit PDDXFile(const PDDXSchema& schema);
    PDDXFile(const PDDXFile&) = delete;
    PDDXFile& operator=(const PDDXFile&) = delete;

    const PDDXSections& Sections() const { return sections_; }
    PDDXSections& MutableSections() { return sections_; }
    // Replaces the sections (they are re-parented to this data set).
    void setSections(PDDXSections sections);
    // Builds the template (the construction does). Calling it again meets the policy's
    // duplicate rules: under the calibration policy it throws PDDXDuplicateKey.
    void Class_Initialize();
    const PDDXSchema& Schema() const { return *schema_; }
    const PDDXPolicy& Policy() const { return schema_->Policy; }

    // Adds to "Device Calibration" the elements "LoadCellCalibrationCenterReferenceTrials"
    // (type 1), "LoadCellCalibrationCenterReferenceDate " + n (type 4) and
    // "LoadCellCalibrationCenterAdjustmentFactors " + n (type 1), n = LoadCellRefTrials.
    PDDXSection& AddInterimGain(const CalibState& state);
    // Adds "Test Location " + n with the template's test-location elements. locNum 0:
    // n = "Deflection Data"/"NumberOfTestLocations" + 1, stored back; otherwise n = locNum.
    // Throws PDDXConversionError / PDDXOverflowError (nothing added) or PDDXDuplicateKey.
    PDDXSection& AddTestLocation(std::int16_t locNum = 0);
    // Adds "Device Calibration_" + n with the calibration-record elements. calNum 0:
    // n = "Device Calibration"/"NumberCalibrations" + 1, stored back; otherwise n = calNum.
    PDDXSection& AddOrvaneHistory(std::int16_t calNum = 0);
    // Appends every section's text in collection order.
    void PDDX_Output(std::string& out) const;

    // Adds a section (by the policy: an existing name is kept silently or is an error).
    // Returns the new or the existing section.
    PDDXSection& AddSection(std::string_view name);

    // While on, a section added by AddTestLocation or AddOrvaneHistory packs the one such
    // section added before it (PDDXSection::Pack), so that only the newest is held as
    // element objects. For a data set that is filled and written once (a conversion); off by
    // default, as pointers to a packed section's elements do not stay valid.
    void setPackNumberedSections(bool on) { packNumbered_ = on; }

    // ElementChange(element): raised for every value set on an element of this data set.
    PDDXHandlerId ConnectElementChange(std::function<void(PDDXElement&)> handler);
    void Disconnect(PDDXHandlerId id);

private:
    friend class PDDXSection;
    void RaiseElementChanged(PDDXElement& element);
    PDDXSection& AddNumberedSection(std::string_view prefix, std::string_view counterSection,
                                    std::string_view counterKey, std::int16_t num,
                                    const std::vector<PDDXElementRow>& rows);

    const PDDXSchema* schema_;
    PDDXSections sections_;
    std::vector<std::pair<PDDXHandlerId, std::function<void(PDDXElement&)>>> elementChange_;
    PDDXHandlerId nextHandler_ = 1;
    bool packNumbered_ = false;
    std::string lastNumbered_;  // the name of the numbered section added last
};

// The two collections are compiled once, in PDDXModel.cpp, not in every unit that uses them.
extern template class PDDXCollection<PDDXElement>;
extern template class PDDXCollection<PDDXSection>;

}  // namespace calibdata
