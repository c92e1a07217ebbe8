/*
 * Settles the name under which an object appears in the listing. FindValidateOrReplaceName takes
 * the object's key, returns the name already mapped to it, else keeps the object's own name if it
 * is free and fits its kind, else generates one. Register is where results enter both the map and
 * the set of used names, so later calls repeat the answer and generators avoid it.
 */
#include <cstdint>
#include <string>

#include "base/Utility.h"
#include "frontend/LumbraProgramVisitor.h"
#include "geometry/geometry_type.h"
#include "geometry/vertex.h"

namespace {

constexpr int kCircleKind = 6;
constexpr int kPointKind = 7;
constexpr int kSegmentKind = 12;
constexpr int kMidpointKind = 69;
constexpr int kMassKind = 129;

} // namespace

bool LMBLookupMapAndNameGenerator::Lookup(const CEString& key, CEString& name) const {
    const auto found = lookupMap.find(key);
    if (found == lookupMap.end()) return false;
    // Written only on a hit; on a miss the caller's string stays as it was.
    name = found->second;
    return true;
}

bool LMBLookupMapAndNameGenerator::NameIsFree(const CEString& name) const { return usedNames.count(name) == 0; }

// A reserved name is barred only to the generators; an object that already bears it may still keep
// it.
void LMBLookupMapAndNameGenerator::Reserve(const CEString& name) {
    if (!name.empty()) reservedNames.insert(name);
}

bool LMBLookupMapAndNameGenerator::MayGenerate(const CEString& name) const {
    return NameIsFree(name) && reservedNames.count(name) == 0;
}

CEString LMBLookupMapAndNameGenerator::Register(const CEString& key, const CEString& name) {
    // Registering a key again replaces its name, but the earlier name stays in usedNames and is
    // not handed out again.
    lookupMap[key] = name;
    usedNames.insert(name);
    return name;
}

CEString LMBLookupMapAndNameGenerator::Register(const gobject& object, const CEString& name) {
    return Register(Key(object), name);
}

CEString LMBLookupMapAndNameGenerator::Key(const gobject& object) {
    CEString key = object.get_name().AsString();
    // An unnamed object is keyed by its address in decimal, so the key holds only while the object
    // stays in place.
    if (key.empty()) key = CEString(std::to_string(reinterpret_cast<std::uintptr_t>(&object)));
    return key;
}

CEString LMBLookupMapAndNameGenerator::assignNewName(const CEString& key) {
    for (;;) {
        const std::int32_t c = nameCounter++;
        CEString candidate(1, static_cast<wchar_t>(L'A' + c % 26));
        // Counter 0 gives A, 25 gives Z, 26 gives A0 and 52 gives A1.
        if (c / 26 >= 1) candidate += CEString::FromInt(c / 26 - 1);
        if (MayGenerate(candidate)) return Register(key, candidate);
    }
}

CEString LMBLookupMapAndNameGenerator::assignNumbered(const CEString& key, const wchar_t* prefix) {
    // Starts at the suffix the letter names have reached (counter 60 gives 1) and leaves the
    // counter alone; MayGenerate skips numbers already taken.
    std::int32_t n = nameCounter < 52 ? 0 : nameCounter / 26 - 1;
    for (;; ++n) {
        const CEString candidate = CEString(prefix) + CEString::FromInt(n);
        if (MayGenerate(candidate)) return Register(key, candidate);
    }
}

CEString LMBLookupMapAndNameGenerator::assignNewCircleName(const CEString& key) { return assignNumbered(key, L"C"); }

CEString LMBLookupMapAndNameGenerator::assignNewMechanicsName(const CEString& key) {
    return assignNumbered(key, L"mech_");
}

CEString LMBLookupMapAndNameGenerator::assignNewSegmentName(const gsegment& segment) {
    gpoint* first = segment.point1();
    gpoint* second = segment.point2();
    if (!first || !second) return assignNewName(Key(segment));
    // Naming the ends may itself register them. Ends B and A give AB, whichever comes first.
    const CEString a = FindValidateOrReplaceName(*first);
    const CEString b = FindValidateOrReplaceName(*second);
    return Register(Key(segment), a < b ? a + b : b + a);
}

CEString LMBLookupMapAndNameGenerator::FindValidateOrReplaceName(const gobject& object) {
    const CEString key = Key(object);
    CEString name;
    if (Lookup(key, name)) return name;
    const int kind = object.type();
    if (NameIsFree(key)) {
        bool keep;
        CEString first, second;
        // Every name the reader accepts for the kind stands: a circle, like a line or a
        // mass, may have any name that is not two point names.
        switch (kind) {
        case kSegmentKind: keep = false; break;
        case kPointKind:
        case kMidpointKind: keep = CFIsValidPointNameFormat(key); break;
        // An all-digit key is refused, which also keeps an address key out of the listing.
        default: keep = !CFIsValidSegmentNameFormat(key, first, second) && !key.allDigits(); break;
        }
        if (keep) return Register(key, key);
    }
    switch (kind) {
    case kSegmentKind:
        if (const auto* segment = dynamic_cast<const gsegment*>(&object)) return assignNewSegmentName(*segment);
        return assignNewName(key);
    case kMassKind: return assignNewMechanicsName(key);
    case kCircleKind: return assignNewCircleName(key);
    default: return assignNewName(key);
    }
}
