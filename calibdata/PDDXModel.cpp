/*
 * Implements the PDDX data model: error messages, reading counter text as 16-bit whole numbers,
 * elements with their change events and output lines, sections that can be packed into one compact
 * byte record, and data sets built from a template. A value set on an element runs the element's
 * ValueChange handlers, then goes through PDDXSection::NotifyElementChanged to
 * PDDXFile::RaiseElementChanged. A packed section holds no element objects. Every member that
 * hands out or changes elements (Elements, MutableElements, AddElement, AddDropData,
 * RemoveElement) calls unpack first. Output and OutputSize read the packed bytes directly.
 * Numbered sections are named from a counter element that is read, incremented and written back
 * before the section is added.
 */
#include "calibdata/PDDXModel.h"

#include "platform/CharClass.h"
#include "platform/Format.h"
#include "platform/Grammar.h"
#include "platform/LineEnd.h"
#include "platform/Text1252.h"

#include <algorithm>
#include <cmath>
#include <charconv>
#include <cstring>
#include <limits>

namespace calibdata {

// ---------------------------------------------------------------------------------------
// Errors

std::string pddx::Quoted(std::string_view s) {
    std::string r;
    // The two extra characters are the quotes, so the appends below never reallocate.
    r.reserve(s.size() + 2);
    r += '"';
    r += s;
    r += '"';
    return r;
}

namespace {
using pddx::Quoted;
}  // namespace

// Out-of-line defaulted destructors give each error type one home for its virtual table, as the
// header states.
PDDXError::~PDDXError() = default;
PDDXKeyNotFound::~PDDXKeyNotFound() = default;
PDDXDuplicateKey::~PDDXDuplicateKey() = default;
PDDXConversionError::~PDDXConversionError() = default;
PDDXOverflowError::~PDDXOverflowError() = default;

// The message reads, for example, Invalid argument: no PDDX entry "Foo"; the key is also kept for
// callers through key().
PDDXKeyNotFound::PDDXKeyNotFound(std::string_view key)
    : PDDXError("Invalid argument: no PDDX entry " + Quoted(key)), key_(key) {}

PDDXDuplicateKey::PDDXDuplicateKey(std::string_view key)
    : PDDXError("This key is already associated with an element of this collection: " + Quoted(key)),
      key_(key) {}

// No key_ member is kept here; the key and the offending text appear only in the message.
PDDXConversionError::PDDXConversionError(std::string_view key, std::string_view text)
    : PDDXError("Type mismatch: " + Quoted(key) + " = " + Quoted(text) + " is not a whole number") {}

PDDXOverflowError::PDDXOverflowError(std::string_view key, std::string_view text)
    : PDDXError("Overflow: " + Quoted(key) + " = " + Quoted(text) + " passes 32767") {}

// ---------------------------------------------------------------------------------------
// Helpers

namespace pddx {

bool EqualNoCase(std::string_view a, std::string_view b) { return plat::equalsNoCase(a, b); }

// The collection stores this as a 32-bit value, so only the low bits take part in look-up.
std::size_t HashNoCase(std::string_view s) { return static_cast<std::size_t>(plat::hashNoCase(s)); }

std::string NumberText(long long n) { return std::to_string(n); }

// Returns NotANumber with value 0 unless one of the two branches below sets the kind.
Count ClassifyCount(std::string_view text) {
    Count c;
    // Whole16 accepts blanks or tabs around an optional sign and digits that fit in int16_t; "12"
    // gives Whole with value 12.
    if (const std::optional<std::int16_t> n = plat::grammar::Whole16(text)) {
        c.kind = CountKind::Whole;
        c.value = *n;
        return c;
    }
    // A sign and digits alone that 16 bits do not hold; anything else is no whole number.
    std::string_view t = plat::TrimSpacesAndTabs(text);
    if (!t.empty() && (t.front() == '+' || t.front() == '-')) t.remove_prefix(1);
    // For "70000" Whole16 fails, the trimmed text is all digits, and the kind is OutOfRange. "3.5"
    // stays NotANumber.
    if (plat::allDigits(t)) c.kind = CountKind::OutOfRange;
    return c;
}

// A ClassifyCount result other than Whole leaves `out` untouched and returns false.
bool TryWhole16(std::string_view text, std::int16_t& out) {
    const Count c = ClassifyCount(text);
    if (c.kind != CountKind::Whole) return false;
    out = static_cast<std::int16_t>(c.value);
    return true;
}

std::int16_t ReadCounter(std::string_view text, PDDXCounterRule rule, std::string_view key) {
    std::string t;
    switch (rule) {
    // Only spaces are stripped here, not tabs. " 12 " becomes "012", which reads as 12. "" becomes
    // "0", which reads as 0. "-3" becomes "0-3", which is no whole number and throws
    // PDDXConversionError.
    case PDDXCounterRule::ZeroPrefixed: {
        std::size_t b = 0, e = text.size();
        while (b < e && text[b] == ' ') ++b;
        while (e > b && text[e - 1] == ' ') --e;
        t = "0";
        t += text.substr(b, e - b);
        break;
    }
    case PDDXCounterRule::BlankIsZero: {
        // "\t" counts as blank and reads as 0; any other text is passed on unchanged, so " 7 "
        // still reads as 7 through Whole16's own trimming.
        const bool blank = plat::TrimSpacesAndTabs(text).empty();
        t = blank ? std::string("0") : std::string(text);
        break;
    }
    case PDDXCounterRule::Strict:
        t = std::string(text);
        break;
    }
    const Count c = ClassifyCount(t);
    switch (c.kind) {
    case CountKind::Whole: return static_cast<std::int16_t>(c.value);
    // Both errors quote the caller's original text, not the rewritten `t`, so a ZeroPrefixed
    // message shows what the counter actually held.
    case CountKind::OutOfRange: throw PDDXOverflowError(key, text);
    case CountKind::NotANumber: break;
    }
    throw PDDXConversionError(key, text);
}

}  // namespace pddx

// ---------------------------------------------------------------------------------------
// Element

struct PDDXElement::Handlers {
    // Handlers are kept as id/callback pairs, so Disconnect can find them by id.
    std::vector<std::pair<PDDXHandlerId, std::function<void()>>> valueChange;
    std::vector<std::pair<PDDXHandlerId, std::function<void()>>> invalid;
    // One id sequence serves both lists, so an id is unique within the element and Disconnect can
    // search both lists. Ids start at 1.
    PDDXHandlerId next = 1;
};

PDDXElement::PDDXElement() = default;
PDDXElement::~PDDXElement() = default;

void PDDXElement::setValue(std::string value) {
    // The value is stored before any handler runs, so handlers see the new text through Value().
    value_ = std::move(value);
    if (handlers_) {
        // Copy: a handler may connect or disconnect others.
        auto list = handlers_->valueChange;
        // Iterating a copy keeps the loop valid when a handler connects or disconnects. A handler
        // removed during the loop still runs this time.
        for (auto& h : list) h.second();
    }
    // This runs after the element's own handlers and on every assignment, even when the text is
    // unchanged.
    if (parent_) parent_->NotifyElementChanged(*this);
}

namespace {
// Appends `s` with every line break (CR LF, CR or LF) as one blank.
void appendOneLine(std::string& out, std::string_view s) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        // Example: "a\r\nb\rc" becomes "a b c". The CR LF pair is skipped as one break by the
        // increment below, so it yields a single blank.
        if (c == '\r' || c == '\n') {
            out.append(s.data() + start, i - start);
            out += ' ';
            if (c == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
            start = i + 1;
        }
    }
    out.append(s.data() + start, s.size() - start);
}
inline bool hasBreak(std::string_view s) { return plat::hasLineBreak(s); }

// The line "handle = value" CR LF, when the value is not empty.
void appendElementLine(std::string& out, std::string_view handle, std::string_view value) {
    // An element without a value writes no line at all, which is why a section can end up with
    // only its header.
    if (value.empty()) return;
    // The fast path appends directly; appendOneLine is used only when a break is present.
    if (!hasBreak(handle)) out += handle;
    else appendOneLine(out, handle);
    out += " = ";
    if (!hasBreak(value)) out += value;
    else appendOneLine(out, value);
    out += plat::kCrLf;
}
}  // namespace

void PDDXElement::PDDX_Output(std::string& out) const { appendElementLine(out, handle_, value_); }

const std::string& PDDXElement::SectionName() const {
    // A static empty string lets the function return a reference that stays valid for an element
    // without a section.
    static const std::string empty;
    return parent_ ? parent_->Handle() : empty;
}

PDDXHandlerId PDDXElement::ConnectValueChange(std::function<void()> handler) {
    // The handler block is created only on first connect. Pack refuses any element with a non-null
    // block, even after all handlers are disconnected.
    if (!handlers_) handlers_ = std::make_unique<Handlers>();
    PDDXHandlerId id = handlers_->next++;
    handlers_->valueChange.emplace_back(id, std::move(handler));
    return id;
}

PDDXHandlerId PDDXElement::ConnectInvalid(std::function<void()> handler) {
    if (!handlers_) handlers_ = std::make_unique<Handlers>();
    PDDXHandlerId id = handlers_->next++;
    handlers_->invalid.emplace_back(id, std::move(handler));
    return id;
}

void PDDXElement::Disconnect(PDDXHandlerId id) {
    if (!handlers_) return;
    // The id is searched in both lists, since one sequence numbers ValueChange and Invalid
    // handlers alike.
    auto drop = [id](auto& v) {
        v.erase(std::remove_if(v.begin(), v.end(), [id](const auto& p) { return p.first == id; }), v.end());
    };
    drop(handlers_->valueChange);
    drop(handlers_->invalid);
}

// ---------------------------------------------------------------------------------------
// Section

// The elements of a packed section, one after another: the data type (a byte), the handle
// (a byte: 0 then the handle's length and bytes; k for the handle of row k of `rows`; 255
// then n for "DropData_" + n) and the value (its length and bytes). Lengths and numbers are
// written 7 bits to a byte, the high bit set on all but the last.
// The bytes follow the record in the same allocation.
struct PDDXSection::PackedElements {
    const std::vector<PDDXElementRow>* rows = nullptr;
    std::size_t count = 0;
    std::size_t size = 0;
    bool anyValue = false;

    // The packed bytes sit directly after the record, in the allocation made by the Room form of
    // operator new.
    std::string_view bytes() const { return std::string_view(reinterpret_cast<const char*>(this + 1), size); }
    static std::unique_ptr<PackedElements> make(std::string_view bytes) {
        // This requests sizeof(PackedElements) plus the byte count in one allocation. The matching
        // placement delete frees it if the constructor throws.
        std::unique_ptr<PackedElements> p(new (Room{bytes.size()}) PackedElements());
        p->size = bytes.size();
        std::memcpy(reinterpret_cast<char*>(p.get() + 1), bytes.data(), bytes.size());
        return p;
    }
    struct Room {
        std::size_t bytes;
    };
    static void* operator new(std::size_t self, Room room) { return ::operator new(self + room.bytes); }
    static void operator delete(void* p, Room) { ::operator delete(p); }
    // The plain operator delete is used by unique_ptr; it frees the whole combined allocation.
    static void operator delete(void* p) { ::operator delete(p); }
};

namespace {

constexpr unsigned char kLiteralHandle = 0;
constexpr unsigned char kDropHandle = 255;
// Row codes 1..254 refer to template rows 1..254. They leave 0 for literal handles and 255 for
// drop handles.
constexpr std::size_t kMaxRowCode = 254;

void putLength(std::string& out, std::size_t n) {
    // Example: 300 is 0x12C. It is written as 0xAC (low 7 bits 0x2C with the high bit set), then
    // 0x02.
    while (n >= 0x80) {
        out += static_cast<char>(static_cast<unsigned char>(n & 0x7F) | 0x80);
        n >>= 7;
    }
    out += static_cast<char>(n);
}

std::size_t getLength(const char*& p) {
    std::size_t n = 0;
    // This reverses putLength: 0xAC, 0x02 gives 0x2C | (2 << 7) = 44 + 256 = 300. It reads bytes
    // with no bound, so it relies on bytes written by putLength.
    for (int shift = 0;; shift += 7) {
        const auto b = static_cast<unsigned char>(*p++);
        n |= static_cast<std::size_t>(b & 0x7F) << shift;
        if (!(b & 0x80)) return n;
    }
}

// n when `handle` is exactly "DropData_" + n (1..32767 written plainly), else 0.
std::size_t dropNumberOf(std::string_view handle) {
    const std::string_view prefix = pddx::kDropDataPrefix;
    // The length test admits 1 to 5 digits after the prefix.
    if (handle.size() <= prefix.size() || handle.size() > prefix.size() + 5 || handle.compare(0, prefix.size(), prefix) != 0)
        return 0;
    std::size_t n = 0;
    const std::string_view digits = handle.substr(prefix.size());
    // A leading zero is refused: "DropData_012" returns 0 and is stored as a literal, so unpacking
    // rebuilds exactly "DropData_012" and not "DropData_12".
    if (digits[0] == '0') return 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + static_cast<std::size_t>(c - '0');
    }
    // "DropData_40000" passes the digit loop but returns 0, which again means a literal handle.
    return n <= 32767 ? n : 0;
}

// Walks the packed elements: fn(dataType, handle, value) for each, in order.
template <class Fn>
void forEachPacked(std::string_view bytes, const std::vector<PDDXElementRow>* rows, Fn&& fn) {
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    // The drop handle is rebuilt in one reused string, and `handle` views it. The view is valid
    // only until the next element, so `fn` must copy what it keeps.
    std::string drop(pddx::kDropDataPrefix);
    const std::size_t dropBase = drop.size();
    while (p < end) {
        const auto type = static_cast<unsigned char>(*p++);
        const auto code = static_cast<unsigned char>(*p++);
        std::string_view handle;
        if (code == kLiteralHandle) {
            const std::size_t n = getLength(p);
            handle = std::string_view(p, n);
            p += n;
        } else if (code == kDropHandle) {
            drop.resize(dropBase);
            drop += std::to_string(getLength(p));
            handle = drop;
        } else {
            // Row codes are written only when Pack had a rows vector, so `rows` is non-null
            // whenever this branch runs.
            handle = (*rows)[code - 1].Handle;
        }
        const std::size_t n = getLength(p);
        fn(static_cast<std::int32_t>(type), handle, std::string_view(p, n));
        p += n;
    }
}

}  // namespace

PDDXSection::PDDXSection() = default;
PDDXSection::~PDDXSection() = default;

bool PDDXSection::Pack() {
    // Packing an already packed section is a no-op that reports success.
    if (packed_) return true;
    // Template rows come from the data set's TestLocation template. A section of another shape
    // still packs, but its handles mostly fall back to literal or drop codes.
    const std::vector<PDDXElementRow>* rows = parent_ ? &parent_->Schema().TestLocation : nullptr;
    std::size_t size = 0;
    const std::size_t count = elements_.Count();
    for (std::size_t i = 0; i < count; ++i) {
        const PDDXElement& e = elements_.At(i);
        // These states cannot be stored in the byte record: handlers, descriptions, flags, types
        // wider than a byte, a foreign parent, or a key that differs from the handle. In any of
        // these cases nothing is changed.
        if (e.handlers_ || !e.description_.empty() || e.flagged_ || e.dataType_ < 0 || e.dataType_ > 255 ||
            e.parent_ != this || elements_.KeyAt(i) != e.handle_)
            return false;
        // The 12 bytes cover the type and code bytes plus the two length prefixes. This is a
        // reservation estimate, not an exact size.
        size += e.handle_.size() + e.value_.size() + 12;
    }
    // Made in a buffer kept for the next section, then copied into one allocation of its size.
    thread_local std::string out;
    out.clear();
    out.reserve(size);
    bool anyValue = false;
    for (std::size_t i = 0; i < count; ++i) {
        const PDDXElement& e = elements_.At(i);
        out += static_cast<char>(static_cast<unsigned char>(e.dataType_));
        // Mostly the template's row of the same place, or a drop.
        if (rows && i < rows->size() && i < kMaxRowCode && (*rows)[i].Handle == e.handle_) {
            out += static_cast<char>(static_cast<unsigned char>(i + 1));
        } else if (const std::size_t drop = dropNumberOf(e.handle_)) {
            out += static_cast<char>(kDropHandle);
            putLength(out, drop);
        } else {
            out += static_cast<char>(kLiteralHandle);
            putLength(out, e.handle_.size());
            out += e.handle_;
        }
        putLength(out, e.value_.size());
        out += e.value_;
        if (!e.value_.empty()) anyValue = true;
    }
    // The bytes are copied into an exactly sized allocation, so the reused buffer's spare capacity
    // is not kept per section.
    std::unique_ptr<PackedElements> packed = PackedElements::make(out);
    packed->rows = rows;
    packed->count = count;
    packed->anyValue = anyValue;
    if (out.capacity() > (1u << 16)) std::string().swap(out);  // a section of many drops
    // Assigning an empty collection destroys the element objects; any pointer to them dangles from
    // here on.
    elements_ = PDDXElements();
    packed_ = std::move(packed);
    return true;
}

void PDDXSection::unpack() const {
    PDDXElements made;
    // Reserving the recorded count lets the rebuilt collection allocate its index and item block
    // once.
    made.Reserve(packed_->count);
    // Members are mutable for this const unpack. The parent pointer must be non-const, so `this`
    // is cast.
    auto* self = const_cast<PDDXSection*>(this);
    forEachPacked(packed_->bytes(), packed_->rows, [&](std::int32_t type, std::string_view handle, std::string_view value) {
        // The element's key is its handle. Pack accepted only elements whose key equals the
        // handle, so keys and order come back as they were.
        PDDXElement& e = made.Emplace(std::string(handle));
        e.parent_ = self;
        e.handle_ = std::string(handle);
        e.dataType_ = type;
        e.value_ = std::string(value);
    });
    elements_ = std::move(made);
    packed_.reset();
}

std::size_t PDDXSection::OutputSize() const {
    // The 6 covers '[' , ']' and two CR LF pairs. Each element line adds " = " and CR LF, which is
    // 5.
    std::size_t size = handle_.size() + 6;
    if (packed_) {
        forEachPacked(packed_->bytes(), packed_->rows, [&](std::int32_t, std::string_view handle, std::string_view value) {
            if (!value.empty()) size += handle.size() + value.size() + 5;
        });
        return size;
    }
    for (const PDDXElement& e : elements_)
        if (!e.value_.empty()) size += e.handle_.size() + e.value_.size() + 5;
    return size;
}

void PDDXSection::setElements(PDDXElements elements) {
    // Any packed record is dropped, not unpacked, since the new elements replace it.
    packed_.reset();
    elements_ = std::move(elements);
    for (PDDXElement& e : elements_) e.setParent(this);
}

PDDXElement& PDDXSection::AddElement(std::string_view handle, std::string_view description, std::int32_t dataType,
                                     std::string_view value) {
    if (packed_) unpack();
    // TryEmplace does the duplicate test and the insertion with one look-up. A new element is
    // default-made before any field is set.
    auto [made, added] = elements_.TryEmplace(handle);
    if (!added) {
        if (parent_ && !parent_->Policy().DuplicateElementIsError) return *made;
        // A section without a data set follows the calibration template's policy.
        if (!parent_ && !SkellmarPDDXSchema().Policy.DuplicateElementIsError) return *made;
        throw PDDXDuplicateKey(handle);
    }
    // Made in place, then given its fields in the order a viewer may observe: Parent first,
    // so that the first value's change is reported upwards.
    PDDXElement& e = *made;
    // The parent is set first so that setValue below can report upward through the section.
    e.setParent(this);
    e.setHandle(std::string(handle));
    e.setDescription(std::string(description));
    e.setDataType(dataType);
    try {
        e.setValue(std::string(value));
    } catch (...) {
        // A handler failed on the first value: the section does not keep a half-made element.
        elements_.Remove(handle);
        throw;
    }
    return e;
}

void PDDXSection::PDDX_Output(std::string& out) const {
    if (packed_) {
        // anyValue was computed at pack time, so the packed record does not have to be walked to
        // decide whether to skip the section.
        if (!packed_->anyValue && !(parent_ && parent_->Policy().WriteEmptySections)) return;
        out += '[';
        if (!hasBreak(handle_)) out += handle_;
        else appendOneLine(out, handle_);
        out += "]" + plat::kCrLf;
        forEachPacked(packed_->bytes(), packed_->rows, [&](std::int32_t, std::string_view handle, std::string_view value) {
            appendElementLine(out, handle, value);
        });
        out += plat::kCrLf;
        return;
    }
    bool any = false;
    for (const PDDXElement& e : elements_) {
        // This call stores its result in the thread-local ElementHasValue, which the next line
        // reads. The loop stops at the first element with a value.
        e.PDDX_SectionName();
        if (ElementHasValue) {
            any = true;
            break;
        }
    }
    if (!any && !(parent_ && parent_->Policy().WriteEmptySections)) return;
    out += '[';
    if (!hasBreak(handle_)) out += handle_;
    else appendOneLine(out, handle_);
    out += "]" + plat::kCrLf;
    for (const PDDXElement& e : elements_) e.PDDX_Output(out);
    out += plat::kCrLf;
}

PDDXElement& PDDXSection::AddDropData(std::int16_t dropNum) {
    if (packed_) unpack();
    long n = dropNum;
    PDDXElement* counter = nullptr;
    if (dropNum == 0) {
        // The section must already hold "NumberOfDrops"; otherwise operator[] throws
        // PDDXKeyNotFound before anything changes.
        counter = &elements_[pddx::kNumberOfDrops];
        PDDXCounterRule rule = parent_ ? parent_->Policy().DropCounter : PDDXCounterRule::Strict;
        // ReadCounter returns at most 32767, so n is at most 32768. A counter of "5" gives n = 6
        // and handle "DropData_6".
        n = pddx::ReadCounter(counter->Value(), rule, pddx::kNumberOfDrops) + 1L;
        if (n > 32767) throw PDDXOverflowError(pddx::kNumberOfDrops, counter->Value());
    }
    std::string handle(pddx::kDropDataPrefix);
    handle += pddx::NumberText(n);
    if (counter) {
        // Check first so that a failing addition leaves the counter alone.
        if (elements_.Contains(handle) && (!parent_ || parent_->Policy().DuplicateElementIsError))
            throw PDDXDuplicateKey(handle);
        // This assignment raises the counter's events before the drop element is added.
        counter->setValue(pddx::NumberText(n));
    }
    return AddElement(handle, "", pddxNumber, "");
}

PDDXElement& PDDXSection::AddHistoryData(std::int16_t a, std::int16_t b) {
    // With a = 2 and b = 7 the handle is "DropHistoryData_2_7". Duplicates follow AddElement's
    // policy.
    std::string handle = "DropHistoryData_" + pddx::NumberText(a) + "_" + pddx::NumberText(b);
    return AddElement(handle, "", pddxNumber, "");
}

bool PDDXSection::RemoveElement(std::string_view handle, std::string_view, std::int32_t, std::string_view) {
    // Unpacking first means removal works on element objects even when the handle is absent.
    if (packed_) unpack();
    return elements_.Remove(handle);
}

void PDDXSection::NotifyElementChanged(PDDXElement& element) {
    if (parent_) parent_->RaiseElementChanged(element);
}

// ---------------------------------------------------------------------------------------
// Data set

PDDXFile::PDDXFile() : PDDXFile(SkellmarPDDXSchema()) {}

// The template is built during construction, so its elements raise events before any ElementChange
// handler can be connected.
PDDXFile::PDDXFile(const PDDXSchema& schema) : schema_(&schema) { Class_Initialize(); }

void PDDXFile::setSections(PDDXSections sections) {
    // Clearing the remembered name stops a later AddNumberedSection from packing a section of the
    // replaced collection.
    lastNumbered_.clear();
    sections_ = std::move(sections);
    for (PDDXSection& s : sections_) s.setParent(this);
}

void PDDXFile::Class_Initialize() {
    for (const PDDXSectionRow& row : schema_->Sections) {
        PDDXSection& s = AddSection(row.Name);
        // Reserving before the adds gives the template's elements one item block.
        s.MutableElements().Reserve(row.Elements.size());
        for (const PDDXElementRow& e : row.Elements) s.AddElement(e.Handle, e.Description, e.DataType, e.Value);
    }
}

PDDXSection& PDDXFile::AddSection(std::string_view name) {
    auto [s, added] = sections_.TryEmplace(name);  // one look-up for both
    if (!added) {
        // Under the calibration policy a second AddSection of the same name, in any case, returns
        // the existing section.
        if (Policy().DuplicateSectionIsError) throw PDDXDuplicateKey(name);
        return *s;
    }
    s->setParent(this);
    s->setHandle(std::string(name));
    return *s;
}

PDDXSection& PDDXFile::AddNumberedSection(std::string_view prefix, std::string_view counterSection,
                                          std::string_view counterKey, std::int16_t num,
                                          const std::vector<PDDXElementRow>& rows) {
    long n = num;
    PDDXElement* counter = nullptr;
    if (num == 0) {
        // The counter section and key must exist; operator[] throws PDDXKeyNotFound otherwise.
        counter = &sections_[counterSection].Elements()[counterKey];
        n = pddx::ReadCounter(counter->Value(), Policy().SectionCounter, counterKey) + 1L;
        if (n > 32767) throw PDDXOverflowError(counterKey, counter->Value());
    }
    std::string name(prefix);
    name += pddx::NumberText(n);
    // The counter is written back before the section is added; its value change raises events
    // first.
    if (counter) counter->setValue(pddx::NumberText(n));
    // The previous numbered section is packed only when the name really changes. A section that
    // refuses to pack stays as element objects.
    if (packNumbered_ && !lastNumbered_.empty() && !pddx::EqualNoCase(lastNumbered_, name))
        if (PDDXSection* last = sections_.Find(lastNumbered_)) last->Pack();
    PDDXSection& s = AddSection(name);
    // Room for the template's elements and a few drops in one allocation.
    if (s.Elements().Count() == 0) s.MutableElements().Reserve(rows.size() + 4);
    for (const PDDXElementRow& e : rows) s.AddElement(e.Handle, e.Description, e.DataType, e.Value);
    if (packNumbered_) lastNumbered_ = name;
    return s;
}

PDDXSection& PDDXFile::AddTestLocation(std::int16_t locNum) {
    return AddNumberedSection(pddx::kTestLocationPrefix, pddx::kDeflectionData, pddx::kNumberOfTestLocations, locNum,
                              schema_->TestLocation);
}

PDDXSection& PDDXFile::AddOrvaneHistory(std::int16_t calNum) {
    return AddNumberedSection(pddx::kCalibrationRecordPrefix, pddx::kDeviceCalibration, pddx::kNumberCalibrations,
                              calNum, schema_->CalibrationRecord);
}

PDDXSection& PDDXFile::AddInterimGain(const CalibState& state) {
    // "Device Calibration" must exist, else operator[] throws. With LoadCellRefTrials = 3 the
    // handles end in " 3".
    PDDXSection& s = sections_[pddx::kDeviceCalibration];
    std::string n = pddx::NumberText(state.LoadCellRefTrials);
    s.AddElement("LoadCellCalibrationCenterReferenceTrials", "", pddxNumber, "");
    s.AddElement("LoadCellCalibrationCenterReferenceDate " + n, "", pddxDate, "");
    s.AddElement("LoadCellCalibrationCenterAdjustmentFactors " + n, "", pddxNumber, "");
    return s;
}

void PDDXFile::PDDX_Output(std::string& out) const {
    // Sections are written in insertion order, each skipped or written by its own rules.
    for (const PDDXSection& s : sections_) s.PDDX_Output(out);
}

PDDXHandlerId PDDXFile::ConnectElementChange(std::function<void(PDDXElement&)> handler) {
    PDDXHandlerId id = nextHandler_++;
    elementChange_.emplace_back(id, std::move(handler));
    return id;
}

void PDDXFile::Disconnect(PDDXHandlerId id) {
    elementChange_.erase(std::remove_if(elementChange_.begin(), elementChange_.end(),
                                        [id](const auto& p) { return p.first == id; }),
                         elementChange_.end());
}

void PDDXFile::RaiseElementChanged(PDDXElement& element) {
    if (elementChange_.empty()) return;
    // Handlers are called on a copy, so connecting or disconnecting during the loop is allowed.
    auto list = elementChange_;
    for (auto& h : list) h.second(element);
}

// These explicit instantiations pair with the header's extern template declarations.
template class PDDXCollection<PDDXElement>;
template class PDDXCollection<PDDXSection>;

}  // namespace calibdata
