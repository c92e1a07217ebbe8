/*
 * Makes names for figure objects and keeps them unique. A generator turns a running counter into
 * candidates, draws until its name space holds none of that text, then registers the name with
 * itself as owner. Name spaces answer lookups for everyone but record and release a name only for
 * their own owner. GeometryNameGenerator ties the two together: its sub-generators share one array
 * of spaces, so a name recorded for one kind is passed over by the others. Releasing the latest
 * name lets a counter step back, so numbers are reused from the end.
 */
#include "base/namegen.h"

#include <cwctype>
#include <string>

namespace {

// The digits std::to_wstring writes, without its formatted output: names are numbered on every
// rebuild of a figure.
CEString Decimal(int64_t i) {
    // An int64_t has at most 19 digits and a sign, so 24 places are enough.
    wchar_t digits[24];
    wchar_t* const end = digits + 24;
    wchar_t* p = end;
    // Through the unsigned magnitude: the most negative value has no positive counterpart.
    uint64_t magnitude = i < 0 ? 0 - static_cast<uint64_t>(i) : static_cast<uint64_t>(i);
    // Fills the buffer from its end: -42 puts down 2, then 4, then the sign. Testing after the
    // first round gives 0 its one digit.
    do {
        *--p = static_cast<wchar_t>(L'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (i < 0) *--p = L'-';
    return CEString(p, static_cast<size_t>(end - p));
}

// Reads a leading decimal integer the way "%d" scanning does (white space,
// optional sign, digits); false when there is none or it does not fit an int.
bool ReadLeadingInt(CEString const& text, int64_t& out) {
    size_t i = 0;
    while (i < text.size() && std::iswspace(static_cast<wint_t>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) negative = text[i++] == L'-';
    size_t start = i;
    int64_t value = 0;
    while (i < text.size() && text[i] >= L'0' && text[i] <= L'9') {
        value = value * 10 + (text[i++] - L'0');
        // Checked after each digit, so a long run stops here before value can overflow. 2147483648
        // itself still passes, because with a minus sign it is the smallest int.
        if (value > 2147483648LL) return false;
    }
    // A bare sign or text without digits has moved nothing past start. Text after the digits is
    // ignored: "12ab" reads as 12.
    if (i == start) return false;
    value = negative ? -value : value;
    // Turns away 2147483648 without a minus sign, which the check in the loop let through.
    if (value > 2147483647LL) return false;
    out = value;
    return true;
}

// Zero-initialised: usable by slots assigned during static initialisation.
NameGeneratorSlot* g_assigned_slots = nullptr;

} // namespace

// ---- NameGeneratorSlot -----------------------------------------------------------------

NameGeneratorSlot& NameGeneratorSlot::operator=(NameGenerator* generator) {
    // A slot joins the list on its first assignment only; linking it again would make the list
    // loop back on itself. Later assignments just change the generator.
    if (!m_linked) {
        m_next = g_assigned_slots;
        g_assigned_slots = this;
        m_linked = true;
    }
    m_generator = generator;
    return *this;
}

// Walks the links rather than the slots, so the head of the list needs no case of its own. A slot
// that never joined is not found and the list stays as it is.
NameGeneratorSlot::~NameGeneratorSlot() {
    for (NameGeneratorSlot** link = &g_assigned_slots; *link != nullptr; link = &(*link)->m_next) {
        if (*link == this) {
            *link = m_next;
            break;
        }
    }
}

// ---- NameGenerator -------------------------------------------------------------------

NameGenerator::~NameGenerator() {
    // Slots that still point at this generator are set to null, so they do not keep a pointer to a
    // destroyed object.
    for (NameGeneratorSlot* slot = g_assigned_slots; slot != nullptr; slot = slot->m_next)
        if (slot->m_generator == this) slot->m_generator = nullptr;
}

SCName NameGenerator::CreateName() { return NewName(); }

SCName NameGenerator::NewName() {
    // Counts names, not candidates: one call adds 1 however many candidates are turned down. The
    // SkipNames shortcuts add to it on the same terms.
    ++m_issued;
    // Without a name space there is nothing to compare with, so the first candidate is the name
    // and it is recorded nowhere.
    if (m_name_space == nullptr) return NewNameCandidate();
    SCName name = NewNameCandidate();
    while (m_name_space->HasName(name)) name = NewNameCandidate();
    // The generator passes itself as owner; a name space compares that pointer to decide whether
    // the name is its to keep.
    m_name_space->RegisterName(name, this);
    return name;
}

void NameGenerator::SkipNames(std::int64_t count) {
    // The plain way: each name is really drawn and registered, then dropped, so the counters and
    // the name space end as after count calls of NewName. Overrides take a shortcut only where the
    // outcome is the same.
    for (std::int64_t k = 0; k < count; ++k) NewName();
}

// Gives the wanted name if it is free, else asks AlternateName until one is. Unlike the other
// NewName, it leaves m_issued alone.
SCName NameGenerator::NewName(SCName const& wanted) {
    if (m_name_space == nullptr) return wanted;
    SCName name = wanted;
    while (m_name_space->HasName(name)) name = AlternateName(name);
    m_name_space->RegisterName(name, this);
    return name;
}

// The refused name plays no part here: the next candidate of the counter takes its place.
SCName NameGenerator::AlternateName(SCName const&) { return NewNameCandidate(); }

void NameGenerator::RegisterName(SCName const& name) {
    if (m_name_space != nullptr) m_name_space->RegisterName(name, this);
}

// False also when there is no name space to take the name.
bool NameGenerator::ForceRegisterName(SCName const& name) {
    return m_name_space != nullptr && m_name_space->ForceRegisterName(name, this);
}

void NameGenerator::ReleaseName(SCName const& name) {
    if (m_name_space != nullptr) m_name_space->ReleaseName(name, this);
}

// ---- SimpleNameGenerator and its kin --------------------------------------------------

SCName SimpleNameGenerator::NewNameCandidate() { return SCName(m_stem + Decimal(m_index++)); }

// Every candidate's text begins with the stem, and each takes one step of the counter.
void SimpleNameGenerator::SkipNames(std::int64_t count) {
    if (count <= 0) return;
    // The names must really be drawn if the space holds a text beginning with the stem, which
    // could refuse a candidate, or if it would record them for this generator. Otherwise the
    // counter can jump: at index 3, skipping 5 leads to 8.
    if (m_name_space != nullptr && m_name_space->MayConcern(m_stem, this)) {
        NameGenerator::SkipNames(count);
        return;
    }
    m_issued += count;
    m_index += count;
}

SCName SimpleNameGenerator::Name(int i) { return SCName(m_stem + Decimal(i)); }

CEString SimpleNameGenerator::IndexAsString() const { return Decimal(m_index); }

CEString SimpleNameGenerator::IndexAsString(int i) { return Decimal(i); }

void SimpleNameGenerator::ReleaseNumber(CEString const& text) {
    int64_t number = 0;
    // Only the number just before the counter is taken back: at index 8, releasing 7 makes 7 the
    // next number, while releasing 3 changes nothing, since 4 to 7 may still be in use.
    if (ReadLeadingInt(text, number) && number == m_index - 1) m_index = number;
}

void SimpleNameGenerator::ReleaseName(SCName const& name) {
    CEString text = name.AsString();
    NameGenerator::ReleaseName(SCName(text));
    // The name must start with the stem and go on after it: with the stem "L", "L12" hands on
    // "12", and "L" alone has no number to give back.
    if (text.size() > m_stem.size() && text.compare(0, m_stem.size(), m_stem) == 0)
        ReleaseNumber(CEString(text.substr(m_stem.size())));
}

// Index 0 is the bare stem and numbering starts after it: x, x1, x2.
SCName SymbolThenSimpleNameGenerator::Name(int i) { return i == 0 ? SCName(m_stem) : SimpleNameGenerator::Name(i); }

SCName SubscriptNameGenerator::NewNameCandidate() { return Name(static_cast<int>(m_index++)); }

SCName SubscriptNameGenerator::Name(int i) { return SCName(m_stem, Decimal(i)); }

void SubscriptNameGenerator::ReleaseName(SCName const& name) {
    NameGenerator::ReleaseName(name);
    CEString base, subscript;
    // The number sits in the subscript here, not behind the stem in the text, so it is taken from
    // the name's own parts. A name without a subscript leaves the counter as it is.
    if (name.GetAbstractName()->IsSubscripted(base, subscript)) ReleaseNumber(subscript);
}

// ---- AlphabetNameGenerator ---------------------------------------------------------------

AlphabetNameGenerator::AlphabetNameGenerator(char first_letter, int letter_count, NameSpace* name_space)
    : NameGenerator(name_space), m_first_letter(first_letter), m_letter_count(letter_count < 1 ? 1 : letter_count) {}

// Spells index i in letters, most significant first. With 26 letters from A, 25 gives Z, 26 gives
// AA, 27 gives AB and 676 gives AAA.
void AlphabetNameGenerator::AppendLetters(int64_t i, CEString& text) const {
    // Has to come before the division: with one letter i / 1 is i again, and the recursion below
    // would not end. With two or more, the quotient is smaller than i each time.
    if (m_letter_count == 1) {
        // One letter has no positional system: F, FF, FFF ...
        text.append(static_cast<size_t>(i) + 1, static_cast<wchar_t>(static_cast<unsigned char>(m_first_letter)));
        return;
    }
    if (i < m_letter_count) {
        text.push_back(static_cast<wchar_t>(static_cast<unsigned char>(m_first_letter) + i));
        return;
    }
    int64_t q = i / m_letter_count, r = i % m_letter_count;
    // A quotient below the letter count is a single leading letter counted from 1, hence the step
    // down: 26 has quotient 1, which must give A, the letter of index 0.
    AppendLetters(q < m_letter_count ? q - 1 : q, text);
    AppendLetters(r, text);
}

SCName AlphabetNameGenerator::Name(int64_t i) const {
    CEString text;
    AppendLetters(i < 0 ? 0 : i, text);
    return SCName(text);
}

SCName AlphabetNameGenerator::NewNameCandidate() { return Name(m_index++); }

void AlphabetNameGenerator::ReleaseName(SCName const& name) {
    // Comes first, so that the search below no longer finds the released name in the space.
    NameGenerator::ReleaseName(name);
    // Only the latest name moves the counter; releasing an earlier one leaves it in place.
    if (m_index <= 0 || !(name == Name(m_index - 1))) return;
    --m_index;
    // With a space, the counter goes back further over names no longer held, until it meets a held
    // one or 0. With A and B held, releasing C takes it from 3 to 2 and then to 1; the next
    // NewName tries B, finds it held and gives C again.
    if (m_name_space == nullptr) return;
    while (m_index > 0 && !m_name_space->HasName(Name(m_index))) --m_index;
}

// ---- symbol generators -------------------------------------------------------------------

SymbolsThenSubscriptsNameGenerator::SymbolsThenSubscriptsNameGenerator(CEString const& symbols, wchar_t base,
                                                                       NameSpace* name_space)
    : NameGenerator(name_space),
      m_symbols(symbols),
      m_symbol_count(static_cast<int32_t>(symbols.size())),
      m_base(base) {}

void SymbolsThenSubscriptsNameGenerator::SkipNames(std::int64_t count) {
    if (count <= 0) return;
    bool concerned = false;
    if (m_name_space != nullptr) {
        // A candidate starts with a symbol or with the base, so a held text beginning with one of
        // these is enough to rule out the jump.
        concerned = m_name_space->MayConcern(CEString(1, m_base), this);
        for (wchar_t symbol : m_symbols) concerned = concerned || m_name_space->MayConcern(CEString(1, symbol), this);
    }
    if (concerned) {
        NameGenerator::SkipNames(count);
        return;
    }
    m_issued += count;
    m_index += count;
}

// The symbols come first, then the base with subscripts from 0: with the symbols "abc" and the
// base n, index 2 is c and index 3 is n with subscript 0.
SCName SymbolsThenSubscriptsNameGenerator::Name(int64_t i) const {
    if (i >= 0 && i < m_symbol_count) return SCName(CEString(1, m_symbols[static_cast<size_t>(i)]));
    return SCName(CEString(1, m_base), Decimal(i - m_symbol_count));
}

// Same order, but the number is part of the plain text: index 3 of that example is n0.
SCName SymbolsThenIndexedNameGenerator::Name(int64_t i) const {
    if (i >= 0 && i < m_symbol_count) return SCName(CEString(1, m_symbols[static_cast<size_t>(i)]));
    return SCName(CEString(1, m_base) + Decimal(i - m_symbol_count));
}

// ---- GeometryNameGenerator ------------------------------------------------------------------

namespace {

// Slot of each kind in the sub-generator array.
constexpr int kSlotOfKind[GeometryNameGenerator::kKinds] = {0, 1, 4, 5, 6, 8, 9, 10, 7, 2, 3};
// Kinds in the order their name spaces join the array.
constexpr int kNameSpaceOrder[GeometryNameGenerator::kKinds] = {0, 1, 2, 3, 4, 8, 5, 6, 7, 9, 10};
// Kinds that release and reset, in this order.
constexpr int kReleaseOrder[] = {0, 1, 9, 10, 2, 3, 4, 8, 5};

// Kinds 1 and 2 run through letters, r to w and A to Z; the others number a stem. The caller owns
// the result.
NameGenerator* MakeSubGenerator(int kind, NameSpace* space) {
    switch (kind) {
    case 1: return new AlphabetNameGenerator('r', 6, space);
    case 2: return new AlphabetNameGenerator('A', 26, space);
    case 3: return new SimpleNameGenerator(space, CEString("L"));
    case 4: return new SimpleNameGenerator(space, CEString("C"));
    case 5: return new SimpleNameGenerator(space, CEString("OB"));
    case 6: return new SimpleNameGenerator(space, CEString("x"));
    case 7: return new SimpleNameGenerator(space, CEString("y"));
    case 8: return new SimpleNameGenerator(space, CEString("A"));
    case 9: return new SimpleNameGenerator(space, CEString("K"));
    case 10: return new SimpleNameGenerator(space, CEString("F"));
    default: return new SimpleNameGenerator(space, CEString("v"));
    }
}

} // namespace

GeometryNameGenerator::GeometryNameGenerator(NameSpaceArray* array) : NameGenerator(nullptr) {
    // The sub-generators come before the spaces, because each space is given its sub-generator as
    // owner. They all look names up in the whole array, which is what keeps kinds from sharing a
    // name.
    for (int kind = 0; kind < kKinds; ++kind) m_generators[kSlotOfKind[kind]] = MakeSubGenerator(kind, array);
    if (array == nullptr) return;
    for (int kind : kNameSpaceOrder) {
        // The owner is passed as a NameGenerator pointer, the same form in which a generator
        // passes itself when registering, so the two compare equal.
        auto* space = new SimpleNameSpace(SubGenerator(static_cast<GeometryNameType>(kind)));
        // The array owns a space it accepts; one refused because the array is full still belongs
        // here.
        if (!array->AddNameSpace(space)) delete space;
    }
}

GeometryNameGenerator::~GeometryNameGenerator() { DeleteSubGenerators(); }

void GeometryNameGenerator::DeleteSubGenerators() {
    for (auto*& g : m_generators) {
        delete g;
        // Users of SubGenerator test for null, so a deleted one must not leave its old address
        // behind.
        g = nullptr;
    }
}

NameGenerator* GeometryNameGenerator::SubGenerator(GeometryNameType kind) const {
    int k = static_cast<int>(kind);
    // A kind out of range is treated as kind 0, which keeps the index inside the table.
    return m_generators[kSlotOfKind[k >= 0 && k < kKinds ? k : 0]];
}

SCName GeometryNameGenerator::NewNameCandidate() {
    // This generator has no name space of its own, so checking and registering happen in the
    // sub-generator's NewName.
    NameGenerator* g = SubGenerator(gnt_default);
    return g != nullptr ? g->NewName() : SCName();
}

SCName GeometryNameGenerator::NewName(GeometryNameType kind) {
    NameGenerator* g = SubGenerator(kind);
    return g != nullptr ? g->NewName() : SCName();
}

namespace {
// Kinds with their own registration; every other kind registers as kind 0.
GeometryNameType RegistrationKind(GeometryNameType kind) {
    switch (kind) {
    case gnt_vector:
    case gnt_point:
    case gnt_line:
    case gnt_circle:
    case gnt_object:
    case gnt_polygon:
    case gnt_conic:
    case gnt_function: return kind;
    default: return gnt_default;
    }
}
} // namespace

void GeometryNameGenerator::RegisterName(GeometryNameType kind, SCName const& name) {
    if (NameGenerator* g = SubGenerator(RegistrationKind(kind))) g->RegisterName(name);
}

// Maps the kind as RegisterName does, so the release reaches the owner under which that call
// recorded the name.
void GeometryNameGenerator::ReleaseName(GeometryNameType kind, SCName const& name) {
    if (NameGenerator* g = SubGenerator(RegistrationKind(kind))) g->ReleaseName(name);
}

// For a name of unknown kind: each listed kind is offered it, and a space lets go of it only for
// its own owner. Kinds 6 and 7 are not in the list, here or in Reset.
void GeometryNameGenerator::ReleaseName(SCName const& name) {
    for (int kind : kReleaseOrder)
        if (NameGenerator* g = SubGenerator(static_cast<GeometryNameType>(kind))) g->ReleaseName(name);
}

void GeometryNameGenerator::Reset() {
    for (int kind : kReleaseOrder)
        if (NameGenerator* g = SubGenerator(static_cast<GeometryNameType>(kind))) g->Reset();
}

// ---- array generators -----------------------------------------------------------------------

SubscriptNameArrayGenerator::SubscriptNameArrayGenerator(CEString const& stems, NameSpace* name_space)
    : m_count(static_cast<int32_t>(stems.size())), m_name_space(name_space) {
    // One generator for each character of stems: "xy" gives one for x and one for y.
    m_generators = new SimpleNameGenerator*[static_cast<size_t>(m_count)];
    for (int32_t j = 0; j < m_count; ++j)
        m_generators[j] = new SubscriptNameGenerator(name_space, CEString(1, stems[j]));
}

IndexedNameArrayGenerator::IndexedNameArrayGenerator(CEString const& stems, NameSpace* name_space)
    : SubscriptNameArrayGenerator(name_space) {
    // Fills the base's array with generators of another type; the base destructor frees them.
    m_count = static_cast<int32_t>(stems.size());
    m_generators = new SimpleNameGenerator*[static_cast<size_t>(m_count)];
    for (int32_t j = 0; j < m_count; ++j)
        m_generators[j] = new SymbolThenSimpleNameGenerator(name_space, CEString(1, stems[j]));
}

SubscriptNameArrayGenerator::~SubscriptNameArrayGenerator() {
    for (int32_t j = 0; j < m_count; ++j) delete m_generators[j];
    delete[] m_generators;
}

// out must have room for one name per stem.
void SubscriptNameArrayGenerator::Names(int k, SCName* out) {
    for (int32_t j = 0; j < m_count; ++j) out[j] = m_generators[j]->Name(k);
}

void SubscriptNameArrayGenerator::NewNames(SCName* out) {
    for (;;) {
        // All names of a set carry the same number. If one is taken the whole set is dropped: with
        // x0 held, x and y both move on to the next number. Nothing is registered here; the next
        // call differs because the counter has moved.
        Names(static_cast<int>(m_index++), out);
        if (m_name_space == nullptr || m_count == 0) return;
        bool any_taken = false;
        for (int32_t j = 0; j < m_count; ++j)
            if (m_name_space->HasName(out[j])) any_taken = true;
        if (!any_taken) return;
    }
}

// ---- name spaces ------------------------------------------------------------------------------

SimpleNameSpace::SimpleNameSpace(void* owner) : m_owner(owner) {}

void SimpleNameSpace::Append(CEString const& text) {
    // A text already held keeps its first place, and no number is used up.
    if (!m_lookup.emplace(text, m_next).second) return;
    m_order.emplace(m_next++, text);
    m_names_stale = true;
}

void SimpleNameSpace::Remove(CEString const& text) {
    auto found = m_lookup.find(text);
    if (found == m_lookup.end()) return;
    // The place in m_order comes from the lookup entry, so it has to be read before that entry is
    // erased.
    m_order.erase(found->second);
    m_lookup.erase(found);
    m_names_stale = true;
}

CEStringList const& SimpleNameSpace::Names() const {
    // The list is a copy, rebuilt on request after a change, so many registrations in a row cost
    // one rebuild. A reference kept by a caller sees its contents replaced then.
    if (m_names_stale) {
        m_names.clear();
        for (auto const& [order, text] : m_order) m_names.Append(new CEString(text));
        m_names_stale = false;
    }
    return m_names;
}

// A fresh name is asked of every space of an array in turn: an empty one answers without its text.
bool SimpleNameSpace::HasName(SCName const& name) { return !m_lookup.empty() && Holds(name.AsString()); }

void SimpleNameSpace::RegisterName(SCName const& name, void* owner) {
    // An array offers a name to all its spaces; this test makes just the owner's space take it.
    if (owner == m_owner) Append(name.AsString());
}

void SimpleNameSpace::ReleaseName(SCName const& name, void* owner) {
    if (owner == m_owner) Remove(name.AsString());
}

void SimpleNameSpace::Clear() {
    m_names.clear();
    m_lookup.clear();
    m_order.clear();
    m_names_stale = false;
}

void SimpleNameSpace::Clear(void* owner) {
    if (owner == m_owner) Clear();
}

bool SimpleNameSpace::MayConcern(CEString const& prefix, void* owner) {
    // The owner's names would be recorded here, so they matter even while the space is empty.
    if (owner == m_owner) return true;
    // Only whether one begins so is asked, not which: the walk's order does not matter.
    for (auto const& [text, order] : m_lookup)
        if (text.compare(0, prefix.size(), prefix) == 0) return true;
    return false;
}

void ReferenceCountedNameSpace::RegisterName(SCName const& name, void* owner) {
    if (owner != m_owner) return;
    CEString text = name.AsString();
    // Registering a held name again adds no count; only ForceRegisterName does.
    if (Holds(text)) return;
    Append(text);
    m_counts[text] = 1;
}

bool ReferenceCountedNameSpace::ForceRegisterName(SCName const& name, void* owner) {
    if (owner != m_owner) return false;
    CEString text = name.AsString();
    if (Holds(text)) {
        ++m_counts[text];
    } else {
        Append(text);
        m_counts[text] = 1;
    }
    return true;
}

void ReferenceCountedNameSpace::ReleaseName(SCName const& name, void* owner) {
    if (owner != m_owner) return;
    CEString text = name.AsString();
    // The text goes when its last count does: registered once and forced twice, it takes three
    // releases.
    if (--m_counts[text] == 0) Remove(text);
}

int ReferenceCountedNameSpace::Count(SCName const& name) const {
    // Looked up with find, since indexing the map would add an entry for a name merely asked
    // about.
    auto it = m_counts.find(name.AsString());
    return it == m_counts.end() ? 0 : it->second;
}

// The clamped m_capacity sizes the array, so it must stay declared before m_members: members are
// initialised in order of declaration.
NameSpaceArray::NameSpaceArray(int capacity)
    : m_capacity(capacity > 0 ? capacity : 0), m_members(new NameSpace*[static_cast<size_t>(m_capacity)]()) {}

NameSpaceArray::~NameSpaceArray() {
    for (int32_t i = 0; i < m_count; ++i) delete m_members[i];
    delete[] m_members;
}

bool NameSpaceArray::AddNameSpace(NameSpace* name_space) {
    // False leaves the space with the caller, who still has to delete it.
    if (name_space == nullptr || m_count >= m_capacity) return false;
    m_members[m_count++] = name_space;
    return true;
}

bool NameSpaceArray::HasName(SCName const& name) {
    for (int32_t i = 0; i < m_count; ++i)
        if (m_members[i]->HasName(name)) return true;
    return false;
}

void NameSpaceArray::ReleaseName(SCName const& name, void* owner) {
    for (int32_t i = 0; i < m_count; ++i) m_members[i]->ReleaseName(name, owner);
}

void NameSpaceArray::RegisterName(SCName const& name, void* owner) {
    for (int32_t i = 0; i < m_count; ++i) m_members[i]->RegisterName(name, owner);
}

bool NameSpaceArray::ForceRegisterName(SCName const& name, void* owner) {
    bool any = false;
    // Does not stop at the first success: every space is offered the name, as several may have the
    // same owner.
    for (int32_t i = 0; i < m_count; ++i)
        if (m_members[i]->ForceRegisterName(name, owner)) any = true;
    return any;
}

bool NameSpaceArray::MayConcern(CEString const& prefix, void* owner) {
    for (int32_t i = 0; i < m_count; ++i)
        if (m_members[i]->MayConcern(prefix, owner)) return true;
    return false;
}

void NameSpaceArray::Clear() {
    // Empties the spaces but keeps them in the array, so their owners can go on registering.
    for (int32_t i = 0; i < m_count; ++i) m_members[i]->Clear();
}

void NameSpaceArray::Clear(void* owner) {
    for (int32_t i = 0; i < m_count; ++i) m_members[i]->Clear(owner);
}
