// Handles, the handle list, the text helpers and the base object's rules.
#include "MathUITestSupport.h"

#include <cwctype>

using namespace mui_test;

namespace {

// Reports its own deletion through a counter that lives outside it, since the object can't be
// asked once it is gone. The counter must outlive the object.
class Tracked : public MUIObject {
public:
    explicit Tracked(int* deleted) : m_deleted(deleted) {}
    ~Tracked() override { ++*m_deleted; }
    void Display(int, int, int) override {}

private:
    int* m_deleted;
};

} // namespace

TEST(MathUIHandle, CountsReferencesAndDeletesWithTheLastHandle) {
    int deleted = 0;
    // The raw pointer holds no reference. It may be read only while some handle below keeps the
    // object alive.
    auto* object = new Tracked(&deleted);
    {
        SCMUIObject a(object);
        EXPECT_EQ(object->referenceCount, 1);
        {
            SCMUIObject b(a);
            SCMUIObject c = b;
            EXPECT_EQ(object->referenceCount, 3);
            SCMUIObject const& same = a; // a reference, so the deliberate self-assignment draws no warning
            // The count must come out unchanged and the object must survive, even though the
            // handle released is the one being assigned from.
            a = same;
            b = c; // another handle on the same object
            EXPECT_EQ(object->referenceCount, 3);
        }
        EXPECT_EQ(object->referenceCount, 1);
        EXPECT_EQ(deleted, 0);
    }
    // The object is gone by now, so only the counter may be read.
    EXPECT_EQ(deleted, 1);
}

TEST(MathUIHandle, AssignmentTakesTheNewObjectBeforeReleasingTheOld) {
    int deletedX = 0;
    int deletedY = 0;
    SCMUIObject a(new Tracked(&deletedX));
    auto* y = new Tracked(&deletedY);
    SCMUIObject b(y);
    a = b;
    // The handle a was the last one on the first object, so the assignment itself deletes it.
    EXPECT_EQ(deletedX, 1);
    EXPECT_EQ(a.get(), y);
    EXPECT_EQ(y->referenceCount, 2);

    // Assigning from a handle that lives inside the object being released:
    // the child must survive its parent.
    SCMUIObject parent(new MUIParentheses(T("q")));
    // The handle on the right is a member of the parentheses about to be released. Releasing first
    // would destroy that handle, and "q" with it, before it was read.
    parent = As<MUIParentheses>(parent.get())->first;
    // One reference is left because the parentheses' own handle went away with them.
    EXPECT_EQ(parent->referenceCount, 1);
    EXPECT_EQ(Text(parent), "q");
}

TEST(MathUIHandle, NullHandlesAreHarmless) {
    // A null handle holds no object at all, unlike a default one, which holds an empty text.
    // Joining and Length still work on it, but it must not be dereferenced.
    SCMUIObject null(nullptr);
    EXPECT_TRUE(null.IsNull());
    SCMUIObject copy(null);
    copy = null;
    EXPECT_EQ(Text(null + T("x")), "x");
    EXPECT_EQ(null.Length(), 0);
    SCMUIObject x = T("x");
    x = null;
    EXPECT_TRUE(x.IsNull());
}

TEST(MathUIHandle, DefaultHandleIsAnEmptyTextThatVanishesWhenJoined) {
    SCMUIObject empty;
    ASSERT_EQ(empty->Type(), 1);
    EXPECT_TRUE(empty->IsEmpty());
    SCMUIObject x = T("x");
    SCMUIObject joined = empty + x;
    // Joining with an empty text returns the other operand's own object, not a copy, so pointers
    // are compared here.
    EXPECT_EQ(joined.get(), x.get());
    EXPECT_EQ((x + empty).get(), x.get());
}

TEST(MathUIHandle, IndivisibleObjectsCutAsOneUnit) {
    SCMUIObject fraction(new MUIDivide(T("a"), T("b")));
    EXPECT_EQ(fraction.Length(), 1);
    // A fraction has length 1, so a cut yields either the same object or an empty text, with
    // nothing in between.
    EXPECT_TRUE(fraction.Left(0)->IsEmpty());
    EXPECT_EQ(fraction.Left(1).get(), fraction.get());
    EXPECT_EQ(fraction.Mid(0).get(), fraction.get());
    EXPECT_TRUE(fraction.Mid(1)->IsEmpty());
    EXPECT_EQ(fraction.Right(1).get(), fraction.get());
    EXPECT_FALSE(fraction->IsEmpty());
}

TEST(MathUIHandle, MidWithStartAndEndAndRightOnTexts) {
    SCMUIObject text = T("abcdef");
    // The second argument is an end index and is itself excluded: 1 to 4 takes the characters at
    // 1, 2 and 3. Read as a count it would give "bcde".
    EXPECT_EQ(Text(text.Mid(1, 4)), "bcd");
    EXPECT_EQ(Text(text.Right(2)), "ef");
    EXPECT_EQ(Text(text.Right(0)), "");
}

TEST(MathUIHandle, BaseObjectsJoinIntoRowsAndParenthesize) {
    SCMUIObject fraction(new MUIDivide(T("a"), T("b")));
    SCMUIObject joined = fraction + T("x");
    // Type 8 is the row, MUILinearObject. The check must stop the test on failure, because the
    // cast below relies on it.
    ASSERT_EQ(joined->Type(), 8);
    EXPECT_EQ(As<MUILinearObject>(joined.get())->children.Count(), 2);

    SCMUIObject paren = fraction->Parenthesize();
    ASSERT_EQ(paren->Type(), 6);
    // The parentheses wrap the fraction itself and make no copy.
    EXPECT_EQ(As<MUIParentheses>(paren.get())->first.get(), fraction.get());

    // Appending an object to a non-row puts both in a new row, in order;
    // appending to a row goes through the row.
    SCMUIObject sqrt(new MUISqrt(T("y")));
    SCMUIObject pair = fraction->AppendObject(sqrt.get());
    EXPECT_EQ(Text(pair), "(a)/(b)sqrt(y)");
    SCMUIObject before = fraction->PrependObject(sqrt.get());
    EXPECT_EQ(Text(before), "sqrt(y)(a)/(b)");
    SCMUIObject row = T("x") + sqrt;
    EXPECT_EQ(Text(fraction->AppendObject(row.get())), "(a)/(b)xsqrt(y)");
    EXPECT_EQ(Text(fraction->PrependObject(row.get())), "xsqrt(y)(a)/(b)");
    // Building never changes the operands.
    EXPECT_EQ(Text(row), "xsqrt(y)");
}

struct TextHelperCase {
    char const* helper;
    char const* input;
    char const* expected;
};

// Named by content, so test names do not depend on addresses.
void PrintTo(TextHelperCase const& c, std::ostream* os) { *os << c.helper << " '" << c.input << "'"; }

class MathUITextHelpers : public testing::TestWithParam<TextHelperCase> {};

// The helpers rewrite their argument in place, so each case builds a fresh CEString and compares
// it after the call.
TEST_P(MathUITextHelpers, RewriteText) {
    TextHelperCase const& c = GetParam();
    CEString text(c.input);
    std::string helper = c.helper;
    if (helper == "balance") {
        SCMUIObject::BalanceParentheses(text);
    } else if (helper == "strip") {
        SCMUIObject::StripOverallParentheses(text);
    } else if (helper == "enforce") {
        SCMUIObject::EnforceOverallParentheses(text);
    } else {
        // Reached for any name other than the three above, so the "cleanup" cases depend on this
        // last branch.
        SCMUIObject::CleanupCoordinates(text);
    }
    EXPECT_EQ(Utf8(text), c.expected) << helper << " of '" << c.input << "'";
}

// Balancing goes by the number of each parenthesis and not by their nesting, so ")a(" with one of
// each stays as it is, while "((a" gains two. Enforcing looks at the two ends, past outer blanks:
// "(a)+(b)" starts and ends with a parenthesis and is left alone, but "a)" is wrapped to "(a))".
// Stripping repeats until the ends no longer match, so " ( (a) ) " loses both pairs. Cleanup
// leaves one outer pair, whether the input had none, two or half of one.
INSTANTIATE_TEST_SUITE_P(
    Cases, MathUITextHelpers,
    testing::Values(TextHelperCase{"balance", "(a", "(a)"}, TextHelperCase{"balance", "a)", "(a)"},
                    TextHelperCase{"balance", ")a(", ")a("}, TextHelperCase{"balance", "", ""},
                    TextHelperCase{"balance", "((a", "((a))"}, TextHelperCase{"enforce", "a", "(a)"},
                    TextHelperCase{"enforce", "(a)", "(a)"}, TextHelperCase{"enforce", "(a)+(b)", "(a)+(b)"},
                    TextHelperCase{"enforce", "a)", "(a))"}, TextHelperCase{"enforce", "", "()"},
                    TextHelperCase{"enforce", "  ", "  "}, TextHelperCase{"enforce", " (a) ", " (a) "},
                    TextHelperCase{"strip", "(a)", "a"}, TextHelperCase{"strip", "()", ""},
                    TextHelperCase{"strip", "(a)+(b)", "a)+(b"}, TextHelperCase{"strip", " ( (a) ) ", "a"},
                    TextHelperCase{"strip", "((a) )", "a"}, TextHelperCase{"strip", "( a )", " a "},
                    TextHelperCase{"strip", "((a)", "(a"}, TextHelperCase{"strip", "a", "a"},
                    TextHelperCase{"strip", ")(", ")("}, TextHelperCase{"cleanup", "1,2", "(1,2)"},
                    TextHelperCase{"cleanup", "((1,2))", "(1,2)"}, TextHelperCase{"cleanup", "f(1,2)", "(f(1,2))"},
                    TextHelperCase{"cleanup", "1,2,3", "(1,2,3)"}, TextHelperCase{"cleanup", "(1,2", "(1,2)"},
                    TextHelperCase{"cleanup", "x", "(x)"}));

TEST(MathUIObjectList, OwnsHandlesAndSharesObjects) {
    SCMUIObject a = T("a");
    SCMUIObject b = T("b");
    SCMUIObjectList list;
    EXPECT_EQ(list.head(), nullptr);
    EXPECT_EQ(list.tail(), nullptr);
    SCMUIObject out;
    // Popping from an empty list reports false.
    EXPECT_FALSE(list.pop(out));

    list.AppendHandle(a);
    list.AppendHandle(b);
    list.InsertHandle(b);
    // The variable b plus the two entries in the list, since entries share the object and don't
    // copy it.
    EXPECT_EQ(b->referenceCount, 3);
    std::string walk;
    // head() and next() move a cursor kept in the list itself, so one list can't be walked by two
    // loops at once this way. SCMUIObjectListIterator keeps its own place.
    for (SCMUIObject* h = list.head(); h != nullptr; h = list.next()) {
        walk += Text(*h);
    }
    EXPECT_EQ(walk, "bab");
    EXPECT_EQ(list.next(), nullptr);

    SCMUIObjectList copy(list);
    SCMUIObjectList assigned;
    assigned.AppendHandle(T("z"));
    // The old content goes: "z" is dropped, leaving the three entries of the copied list.
    assigned = copy;
    EXPECT_EQ(assigned.Count(), 3);
    // One for the variable and two for each of the three lists: 1 + 2 * 3 = 7.
    EXPECT_EQ(b->referenceCount, 7);

    // Popping moves a reference from the list to out, so the count on b stays at 7. Clearing then
    // releases the one entry for b still in the copy.
    ASSERT_TRUE(copy.pop(out));
    EXPECT_EQ(out.get(), b.get());
    EXPECT_EQ(copy.Count(), 2);
    copy.clear();
    EXPECT_EQ(copy.Count(), 0);
    EXPECT_EQ(b->referenceCount, 6); // b, out, two in list, two in assigned
}

TEST(MathUIObjectList, IteratorsWalkIndependently) {
    SCMUIObjectList list;
    list.AppendHandle(T("a"));
    list.AppendHandle(T("b"));
    SCMUIObjectListIterator one(list);
    SCMUIObjectListIterator two(list);
    ASSERT_NE(one.Head(), nullptr);
    EXPECT_EQ(Text(*one.Next()), "b");
    EXPECT_EQ(one.Next(), nullptr);
    // The second iterator still starts at "a" although the first has run off the end.
    EXPECT_EQ(Text(*two.Head()), "a");

    SCMUIObjectList empty;
    SCMUIObjectListIterator none(empty);
    EXPECT_EQ(none.Head(), nullptr);
    EXPECT_EQ(none.Next(), nullptr);
}

TEST(MathUIObjectList, LayoutHelpers) {
    SCMUIObjectList list;
    EXPECT_EQ(list.MinimumY0(), 0);
    SCMUIObject a = T("a");
    SCMUIObject b = T("b");
    // Set by hand, with no layout, so that the list helpers are tested alone.
    a->location.y = 4;
    b->location.y = -3;
    list.AppendHandle(a);
    list.AppendHandle(b);
    EXPECT_EQ(list.MinimumY0(), -3);
    // Shifts the shared objects themselves, so the move is visible through a and b: y goes from 4
    // to 7 and from -3 to 0.
    list.Offset(2, 3);
    EXPECT_EQ(BoxOf(a).x, 2);
    EXPECT_EQ(BoxOf(a).y, 7);
    EXPECT_EQ(BoxOf(b).y, 0);
}

TEST(MathUIDisplaySystemPointer, LayoutWithoutADisplaySystemUsesTheDefaults) {
    ScopedDisplaySystem none(nullptr);
    SCMUIObject fraction(new MUIDivide(Box(10, 8, 4), Box(4, 8, 4)));
    fraction->ComputeLocation(0);
    fraction->ComputeDisplayedLocation(0, 0, 0);
    fraction->Display(0, 0, 0);
    // The boxes bring their own sizes, so only the fraction's spacing comes from the defaults: 6
    // on top of the wider box's 10, and 3 on top of 8 + 8.
    EXPECT_EQ(BoxOf(fraction), (Placement{0, 0, 16, 19, 9}));

    SCMUIObject text = T("abc");
    text->ComputeLocation(0);
    // A text has no size of its own, and with no display system to measure it the box stays at
    // zero.
    EXPECT_EQ(BoxOf(text), (Placement{0, 0, 0, 0, 0}));
}

TEST(MathUIDisplaySystemPointer, ScopedInstallRestoresThePrevious) {
    // Both systems are declared before the scopes that install them. Destruction runs in reverse,
    // so the installed pointer is put back before the system it names goes away.
    RecordingDisplaySystem outer;
    RecordingDisplaySystem inner;
    ScopedDisplaySystem first(&outer);
    {
        ScopedDisplaySystem nested(&inner);
        EXPECT_EQ(MUIObject::m_display_system, &inner);
    }
    EXPECT_EQ(MUIObject::m_display_system, &outer);
}

namespace {

// Replaces every text by its upper-case twin; counts the handles seen.
class UpperCaseTexts : public MUIFunctional {
public:
    // Goes through the children first and then the node itself. The handle comes by reference, so
    // assigning to it replaces the node in whatever holds that handle, whether a parent or the
    // caller's variable.
    void ApplyRecursive(SCMUIObject& handle) override {
        handle->ApplyFunctionalToChildren(*this);
        Apply(handle);
    }
    void Apply(SCMUIObject& handle) override {
        ++seen;
        if (handle->Type() == 1) {
            // Works on a copy of the text. The old node stays unchanged for any other handle that
            // shares it.
            std::wstring text = As<MUIString>(handle.get())->text;
            for (wchar_t& c : text) {
                c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
            }
            handle = SCMUIObject(CEString(text));
        }
    }
    int seen = 0;
};

} // namespace

TEST(MathUIFunctional, ReachesEveryChildAndMayReplaceIt) {
    auto* array = new MUIArray(1, 2);
    array->Cell(0, 0) = T("p");
    array->Cell(0, 1) = SCMUIObject(new MUISummation(T("n"), T("i"), T("k")));
    SCMUIObject tree = T("a") + SCMUIObject(new MUIDivide(T("b"), SCMUIObject(new MUISqrt(T("c"))))) +
                       SCMUIObject(new MUISuperscript(T("d"), T("e"))) +
                       SCMUIObject(new MUIPiecewise(SCMUIObject(array))) +
                       SCMUIObject(new MUIIndefiniteIntegration(T("f"), T("g")));
    const int lengthBefore = tree.Length();
    UpperCaseTexts upper;
    upper.ApplyRecursive(tree);
    EXPECT_EQ(Text(tree), "A(B)/(sqrt(C))D^(E)piecewise({P,sum(K,I,N)})integrate(FG)");
    // One call per handle, structure nodes included: the row, "a", 4 for the fraction with its
    // root, 3 for the superscript, 7 for the piecewise (itself, the grid, "p", the sum and its
    // three parts) and 3 for the integral.
    EXPECT_EQ(upper.seen, 19);
    EXPECT_EQ(tree.Length(), lengthBefore);
}
