#pragma once

#include <cassert>
#include <type_traits>

// Checked downcast within a polymorphic family (expression nodes, function
// objects, layout objects, names): debug builds assert that the object
// (unless null) really is a T before the static_cast, so a kind mix-up fails
// at the cast and not somewhere in the wrong class's members. The name is
// parenthesised in the declarations because CLN (GiNaC's number library)
// defines a function-like macro As; calls As<T>(object) are not affected.
// Under the undefined-behaviour sanitizer (LUMBRA_DOWNCASTS_CHECKED) the static_cast
// itself is checked against the object's dynamic type, and a mix-up stops the run
// there: the assertion's dynamic_cast would only repeat that check, at many times its
// cost, since the address sanitizer also checks each type-name comparison it makes.
#if defined(LUMBRA_DOWNCASTS_CHECKED)
#define LUMBRA_ASSERT_DOWNCAST(T, object) ((void)0)
#else
#define LUMBRA_ASSERT_DOWNCAST(T, object) assert(!(object) || dynamic_cast<T>(object))
#endif

template <class T, class From>
T*(As)(From* object) {
    static_assert(std::is_polymorphic_v<From>, "As<T> needs a pointer into a polymorphic family");
    LUMBRA_ASSERT_DOWNCAST(T*, object);
    return static_cast<T*>(object);
}

template <class T, class From>
T const*(As)(From const* object) {
    static_assert(std::is_polymorphic_v<From>, "As<T> needs a pointer into a polymorphic family");
    LUMBRA_ASSERT_DOWNCAST(T const*, object);
    return static_cast<T const*>(object);
}
