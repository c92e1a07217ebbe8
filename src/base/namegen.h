#pragma once

// Fresh names for everything the system creates on its own behalf. A
// generator draws candidates in its own sequence; attached to a name space it
// skips the names already taken there and registers the one it hands out.
// Name spaces compare names by their display text. Generators never own their
// name space.

#include <cstdint>
#include <map>
#include <set>
#include <unordered_map>

#include "base/CEString.h"
#include "base/SCName.h"

class NameSpace;

class AbstractNameGenerator {
public:
    virtual ~AbstractNameGenerator() = default;
};

class NameGenerator : public AbstractNameGenerator {
public:
    explicit NameGenerator(NameSpace* name_space = nullptr) : m_name_space(name_space) {}
    NameGenerator(NameGenerator const&) = delete;
    NameGenerator& operator=(NameGenerator const&) = delete;

    virtual SCName CreateName();
    // Draws candidates until one is free in the name space, registers it.
    virtual SCName NewName();
    virtual SCName NewNameCandidate() = 0;
    virtual SCName AlternateName(SCName const& name);
    virtual void RegisterName(SCName const& name);
    virtual bool ForceRegisterName(SCName const& name);
    virtual void ReleaseName(SCName const& name);
    virtual void Reset() {}
    // As count calls of NewName whose names are not used: a run that is known to draw what
    // another drew, and is left out, still moves the generator on.
    virtual void SkipNames(std::int64_t count);
    // Empties every NameGeneratorSlot that holds the generator.
    ~NameGenerator() override;
    virtual void SetNameStem(CEString const&) {}

    // The wanted name when it is free, else the next free alternative;
    // registered either way (unregistered without a name space).
    SCName NewName(SCName const& wanted);

    NameSpace* GetNameSpace() const { return m_name_space; }
    // The calls of NewName() so far.
    std::int64_t Issued() const { return m_issued; }

protected:
    NameSpace* m_name_space;
    std::int64_t m_issued = 0;
};

// A pointer to a generator that becomes null when the generator is destroyed,
// for holders that outlive the generators they are handed (the expression
// nodes' generator of new variable names). An empty slot is constant
// initialised, so a slot with static storage works before any constructor ran.
class NameGeneratorSlot {
public:
    constexpr NameGeneratorSlot() = default;
    NameGeneratorSlot(NameGeneratorSlot const&) = delete;
    NameGeneratorSlot& operator=(NameGeneratorSlot const&) = delete;
    ~NameGeneratorSlot();

    NameGeneratorSlot& operator=(NameGenerator* generator);
    operator NameGenerator*() const { return m_generator; }
    NameGenerator* operator->() const { return m_generator; }

private:
    friend class NameGenerator;

    NameGenerator* m_generator = nullptr;
    // The slots that were ever assigned, linked for the generators' destructor.
    NameGeneratorSlot* m_next = nullptr;
    bool m_linked = false;
};

// stem0, stem1, ...
class SimpleNameGenerator : public NameGenerator {
public:
    SimpleNameGenerator(NameSpace* name_space, CEString const& stem) : NameGenerator(name_space), m_stem(stem) {}

    SCName NewNameCandidate() override;
    void ReleaseName(SCName const& name) override;
    void Reset() override { m_index = 0; }
    // Counts the names on without forming them when the name space can take none of them.
    void SkipNames(std::int64_t count) override;
    void SetNameStem(CEString const& stem) override { m_stem = stem; }
    virtual SCName Name(int i);

    CEString IndexAsString() const;
    static CEString IndexAsString(int i);
    // Steps the counter back when text starts with the number issued last.
    void ReleaseNumber(CEString const& text);

    CEString const& Stem() const { return m_stem; }
    int64_t Index() const { return m_index; }
    // Puts the counter where Index() once read, to draw again from there.
    void SetIndex(int64_t index) { m_index = index; }

protected:
    CEString m_stem;
    int64_t m_index = 0;
};

// stem, stem1, stem2 ... by Name; candidates as SimpleNameGenerator.
class SymbolThenSimpleNameGenerator : public SimpleNameGenerator {
public:
    using SimpleNameGenerator::SimpleNameGenerator;
    SCName Name(int i) override;
};

// stem[0], stem[1], ...
class SubscriptNameGenerator : public SimpleNameGenerator {
public:
    using SimpleNameGenerator::SimpleNameGenerator;
    SCName NewNameCandidate() override;
    void ReleaseName(SCName const& name) override;
    SCName Name(int i) override;
};

// A ... Z, AA ... YZ, AAA ... for first letter A and 26 letters.
class AlphabetNameGenerator : public NameGenerator {
public:
    AlphabetNameGenerator(char first_letter, int letter_count, NameSpace* name_space);

    SCName NewNameCandidate() override;
    // Steps back over the free names at the end of the sequence.
    void ReleaseName(SCName const& name) override;
    void Reset() override { m_index = 0; }
    SCName Name(int64_t i) const;

    int64_t Index() const { return m_index; }
    // Puts the counter where Index() once read, to draw again from there.
    void SetIndex(int64_t index) { m_index = index; }

private:
    void AppendLetters(int64_t i, CEString& text) const;

    char m_first_letter;
    int32_t m_letter_count;
    int64_t m_index = 0;
};

// The symbols one by one, then base[0], base[1], ...
class SymbolsThenSubscriptsNameGenerator : public NameGenerator {
public:
    SymbolsThenSubscriptsNameGenerator(CEString const& symbols, wchar_t base, NameSpace* name_space);

    SCName NewNameCandidate() override { return Name(m_index++); }
    void Reset() override { m_index = 0; }
    void SkipNames(std::int64_t count) override;
    SCName Name(int64_t i) const;

protected:
    CEString m_symbols;
    int32_t m_symbol_count;
    wchar_t m_base;
    int64_t m_index = 0;
};

// The symbols one by one, then base0, base1, ...
class SymbolsThenIndexedNameGenerator : public SymbolsThenSubscriptsNameGenerator {
public:
    using SymbolsThenSubscriptsNameGenerator::SymbolsThenSubscriptsNameGenerator;
    SCName NewNameCandidate() override { return Name(m_index++); }
    SCName Name(int64_t i) const;
};

enum GeometryNameType : int {
    gnt_default = 0,
    gnt_vector = 1,
    gnt_point = 2,
    gnt_line = 3,
    gnt_circle = 4,
    gnt_object = 5,
    gnt_x = 6,
    gnt_y = 7,
    gnt_polygon = 8,
    gnt_conic = 9,
    gnt_function = 10
};

class NameSpaceArray;

// One sub-generator per kind of geometric object, all checking one array of
// name spaces, so a name taken anywhere is skipped by every kind.
class GeometryNameGenerator : public NameGenerator {
public:
    explicit GeometryNameGenerator(NameSpaceArray* array);
    ~GeometryNameGenerator() override;

    using NameGenerator::NewName;
    using NameGenerator::RegisterName;
    using NameGenerator::ReleaseName;
    SCName NewNameCandidate() override;
    SCName NewName(GeometryNameType kind);
    void RegisterName(GeometryNameType kind, SCName const& name);
    void ReleaseName(GeometryNameType kind, SCName const& name);
    void ReleaseName(SCName const& name) override;
    void Reset() override;
    void DeleteSubGenerators();

    NameGenerator* SubGenerator(GeometryNameType kind) const;

    static constexpr int kKinds = 11;

private:
    // Sub-generators in slot order kind 0, 1, 9, 10, 2, 3, 4, 8, 5, 6, 7.
    NameGenerator* m_generators[kKinds] = {};
};

// ---- array generators: one name per stem, sharing one counter ------------------

class SubscriptNameArrayGenerator {
public:
    SubscriptNameArrayGenerator(CEString const& stems, NameSpace* name_space);
    SubscriptNameArrayGenerator(SubscriptNameArrayGenerator const&) = delete;
    SubscriptNameArrayGenerator& operator=(SubscriptNameArrayGenerator const&) = delete;
    virtual ~SubscriptNameArrayGenerator();
    virtual void Reset() { m_index = 0; }

    int Count() const { return m_count; }
    // out must have room for Count() names.
    void Names(int k, SCName* out);
    // The first tuple from the counter on of which no name is taken; the
    // names are not registered.
    void NewNames(SCName* out);

protected:
    SubscriptNameArrayGenerator(NameSpace* name_space) : m_name_space(name_space) {}

    int32_t m_count = 0;
    int64_t m_index = 0;
    NameSpace* m_name_space;
    SimpleNameGenerator** m_generators = nullptr;
};

class IndexedNameArrayGenerator : public SubscriptNameArrayGenerator {
public:
    IndexedNameArrayGenerator(CEString const& stems, NameSpace* name_space);
};

// ---- name spaces ---------------------------------------------------------------------

class NameSpace {
public:
    NameSpace() = default;
    NameSpace(NameSpace const&) = delete;
    NameSpace& operator=(NameSpace const&) = delete;

    virtual void ReleaseName(SCName const&, void*) {}
    virtual bool HasName(SCName const& name) = 0;
    virtual void RegisterName(SCName const&, void*) {}
    virtual bool ForceRegisterName(SCName const&, void*) { return false; }
    virtual void Clear() {}
    virtual void Clear(void*) {}
    // Whether a name whose text begins with prefix may be taken here, or owner's names are
    // kept here: only then do the names owner draws with that prefix depend on the space.
    virtual bool MayConcern(CEString const&, void*) { return true; }
    virtual ~NameSpace() = default;
};

// The names one generator (the owner) registered, in registration order. Only
// the owner's registrations and releases count; anyone may ask.
class SimpleNameSpace : public NameSpace {
public:
    explicit SimpleNameSpace(void* owner);

    void ReleaseName(SCName const& name, void* owner) override;
    bool HasName(SCName const& name) override;
    void RegisterName(SCName const& name, void* owner) override;
    void Clear() override;
    void Clear(void* owner) override;
    bool MayConcern(CEString const& prefix, void* owner) override;

    // In registration order; rebuilt on demand after a change.
    CEStringList const& Names() const;
    void* Owner() const { return m_owner; }

protected:
    bool Holds(CEString const& text) const { return m_lookup.count(text) != 0; }
    void Append(CEString const& text);
    void Remove(CEString const& text);

    void* m_owner;

private:
    // Each name with its registration number (a lookup index, never walked),
    // and the names by that number: registering and releasing cost the same
    // however many names there are.
    std::unordered_map<CEString, uint64_t> m_lookup;
    std::map<uint64_t, CEString> m_order;
    uint64_t m_next = 0;
    mutable CEStringList m_names;
    mutable bool m_names_stale = false;
};

class ReferenceCountedNameSpace : public SimpleNameSpace {
public:
    using SimpleNameSpace::SimpleNameSpace;

    void ReleaseName(SCName const& name, void* owner) override;
    void RegisterName(SCName const& name, void* owner) override;
    bool ForceRegisterName(SCName const& name, void* owner) override;

    int Count(SCName const& name) const;

private:
    std::map<CEString, int32_t> m_counts;
};

// Asks all its members; owns them.
class NameSpaceArray : public NameSpace {
public:
    explicit NameSpaceArray(int capacity);
    ~NameSpaceArray() override;

    // Stores and takes ownership when there is room; otherwise returns false
    // and the caller keeps the name space.
    bool AddNameSpace(NameSpace* name_space);

    void ReleaseName(SCName const& name, void* owner) override;
    bool HasName(SCName const& name) override;
    void RegisterName(SCName const& name, void* owner) override;
    bool ForceRegisterName(SCName const& name, void* owner) override;
    void Clear() override;
    void Clear(void* owner) override;
    bool MayConcern(CEString const& prefix, void* owner) override;

    int Count() const { return m_count; }
    NameSpace* Member(int i) const { return i >= 0 && i < m_count ? m_members[i] : nullptr; }

private:
    int32_t m_capacity;
    int32_t m_count = 0;
    NameSpace** m_members;
};
