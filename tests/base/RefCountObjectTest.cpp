/*
 * Exercises a reference-counted base class through its handle type, with a subclass whose
 * destructor bumps a counter held by the test. Handles are created, copied, assigned and
 * destroyed, and the tests compare the object's count and the number of deletions along the way.
 * The last test throws a wide-text error and catches it through its standard base.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/RefCountObject.h"
#include "base/WideError.h"

namespace {

class Tracked : public RefCountObject {
public:
    explicit Tracked(int* deletions) : m_deletions(deletions) {}
    // Writes through a pointer to the test's local, so that local is declared before the handles
    // and outlives them.
    ~Tracked() override { ++*m_deletions; }

private:
    int* m_deletions;
};

TEST(PRefCountObject, CountsHandlesAndDeletesWithTheLast) {
    int deleted = 0;
    auto* obj = new Tracked(&deleted);
    EXPECT_EQ(obj->m_count, 0);
    {
        PRefCountObject h1(obj);
        EXPECT_EQ(obj->m_count, 1);
        // Heap handles let the test end them one at a time while h1 still holds the object.
        auto* h2 = new PRefCountObject(h1);
        auto* h3 = new PRefCountObject(*h2);
        EXPECT_EQ(obj->m_count, 3);
        delete h2;
        EXPECT_EQ(obj->m_count, 2);
        EXPECT_EQ(deleted, 0);
        delete h3;
        EXPECT_EQ(deleted, 0);
        EXPECT_EQ(h1.GetObject(), obj);
    }
    EXPECT_EQ(deleted, 1);
}

TEST(PRefCountObject, AssignmentCountsUpBeforeReleasing) {
    int deleted_x = 0, deleted_y = 0;
    auto* x = new Tracked(&deleted_x);
    auto* y = new Tracked(&deleted_y);
    PRefCountObject ha(x);
    PRefCountObject hb(y);

    PRefCountObject const& alias = ha; // a reference, so the deliberate self-assignment draws no warning
    ha = alias;
    EXPECT_EQ(x->m_count, 1);
    PRefCountObject same(ha);
    ha = alias;
    EXPECT_EQ(x->m_count, 2);
    same = PRefCountObject();
    EXPECT_EQ(x->m_count, 1);

    // ha is the last handle on x, so this deletes x and lifts y from 1 to 2.
    ha = hb;
    EXPECT_EQ(deleted_x, 1);
    EXPECT_EQ(ha.GetObject(), y);
    EXPECT_EQ(y->m_count, 2);

    ha = PRefCountObject();
    EXPECT_FALSE(ha);
    EXPECT_EQ(y->m_count, 1);
    EXPECT_EQ(deleted_y, 0);
}

TEST(PRefCountObject, EmptyHandlesAreHarmless) {
    PRefCountObject empty;
    PRefCountObject copy(empty);
    PRefCountObject other;
    other = copy;
    EXPECT_EQ(other.GetObject(), nullptr);
    PRefCountObject fromNull(nullptr);
    EXPECT_FALSE(fromNull);
}

TEST(PRefCountObject, ManyHandlesDoNotWrapTheCount) {
    int deleted = 0;
    auto* obj = new Tracked(&deleted);
    PRefCountObject keeper(obj);
    {
        // 70000 copies plus keeper make 70001; a 16-bit count would wrap to 4465 and could reach
        // zero too early.
        std::vector<PRefCountObject> handles(70000, keeper);
        EXPECT_EQ(obj->m_count, 70001);
        EXPECT_EQ(deleted, 0);
    }
    EXPECT_EQ(deleted, 0);
    EXPECT_EQ(obj->m_count, 1);
}

TEST(WideError, CarriesTheWideMessage) {
    try {
        throw WideError(L"bad \u00E9 macro");
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "WideError");
        const auto* w = dynamic_cast<const WideError*>(&e);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->wwhat(), L"bad \u00E9 macro");
    }
    EXPECT_STREQ(WideError(L"").what(), "WideError");
}

} // namespace
