#include "base/Downcast.h"

#include <gtest/gtest.h>

#include "base/CEString.h"
#include "base/SCFile.h"
#include "base/SCName.h"

// The checked downcast works in any polymorphic family, from whatever base
// pointer the caller holds: here the name classes and the counted objects.
TEST(Downcast, AcceptsTheClassAndItsDerivedClassesFromAnyBase) {
    SubscriptName subscripted(CEString("x"), CEString("1"));
    AbstractName* name = &subscripted;
    EXPECT_EQ(As<SubscriptName>(name), &subscripted);
    EXPECT_EQ(As<StringName>(name)->m_text, CEString("x"));
    StringName* plain = &subscripted;
    EXPECT_EQ(As<SubscriptName>(plain)->m_subscript, CEString("1"));

    AbstractName const* constant = name;
    SubscriptName const* read = As<SubscriptName>(constant);
    EXPECT_EQ(read, &subscripted);

    SCBufObject buffer(4);
    RefCountObject* counted = &buffer;
    EXPECT_EQ(As<SCBufObject>(counted)->m_size, 4);

    AbstractName* null_name = nullptr;
    EXPECT_EQ(As<SubscriptName>(null_name), nullptr);
    RefCountObject const* null_counted = nullptr;
    EXPECT_EQ(As<SCBufObject>(null_counted), nullptr);
}

#if defined(LUMBRA_DOWNCASTS_CHECKED) || !defined(NDEBUG)
// The assertion of a debug build, or the sanitizer's check of the cast itself.
TEST(DowncastDeathTest, WrongClassStopsTheRunInCheckedBuilds) {
    char const* kWrongClass = "dynamic_cast|does not point to an object of type 'SubscriptName'";
    StringName plain(CEString("x"));
    AbstractName* name = &plain;
    // A plain name is not a subscripted one, though the subscripted is a plain one.
    EXPECT_DEATH(As<SubscriptName>(name), kWrongClass);
    AbstractName const* constant = name;
    EXPECT_DEATH(As<SubscriptName>(constant), kWrongClass);
}
#endif
