#pragma once

#include <cassert>
#include <type_traits>

// Checked downcast within a polymorphic family (expression nodes, function
// objects, layout objects, names): debug builds assert that the object
// (unless null) really is a T before the static_cast, so a kind mix-up fails
// at the cast and not somewhere in the wrong class's members. The name is
// parenthesised in the declarations because CLN (GiNaC's number library)
// defines a function-like macro As; calls As<T>(object) are not affected.
template <class T, class From>
T*(As)(From* object) {
    static_assert(std::is_polymorphic_v<From>, "As<T> needs a pointer into a polymorphic family");
    assert(!object || dynamic_cast<T*>(object));
    return static_cast<T*>(object);
}

template <class T, class From>
T const*(As)(From const* object) {
    static_assert(std::is_polymorphic_v<From>, "As<T> needs a pointer into a polymorphic family");
    assert(!object || dynamic_cast<T const*>(object));
    return static_cast<T const*>(object);
}
