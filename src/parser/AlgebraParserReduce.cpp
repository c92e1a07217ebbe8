// The grammar of the expression language, parsed by recursive descent, and
// the actions of its productions.
//
//  1 input -> statement                 27 unary -> "-" unary
//  2 statement -> expression            28 power -> application
//  3 statement -> condition             29 power -> application "^" power
//  4 statement -> tuple                 30 application -> primary
//  5 tuple -> ( expression , expression )                31 application -> ident ( )
//  6 tuple -> ( expression , expression , expression )   32 application -> ident ( arguments )
//  7 condition -> disjunction           33 application -> derived_function ( )
//  8 disjunction -> conjunction         34 application -> derived_function ( arguments )
//  9 disjunction -> disjunction or conjunction           35 application -> sqrt ( expression )
// 10 conjunction -> negation            36 application -> ident inverse ( arguments )
// 11 conjunction -> conjunction and negation             37 application -> diff ( arguments )
// 12 negation -> relation               38 application -> ident [ primary ]
// 13 negation -> not relation           39 primary -> ident
// 14 relation -> expression = expression                 40 derived_function -> derived_function prime
// 15 relation -> expression inequality expression        41 derived_function -> ident prime
// 16 conjunction -> expression inequality expression inequality expression
// 17 relation -> ( condition )          42 primary -> number
// 18 expression -> additive             43 primary -> integer
// 19 additive -> multiplicative         44 primary -> ( expression )
// 20 additive -> additive + multiplicative               45 primary -> exp
// 21 additive -> additive - multiplicative               46 expression -> { }
// 22 multiplicative -> unary            47 expression -> { arguments }
// 23 multiplicative -> multiplicative * unary            48 arguments -> expression
// 24 multiplicative -> multiplicative / unary            49 arguments -> arguments , expression
// 25 unary -> power                     50 arguments -> condition
// 26 unary -> "+" unary                 51 arguments -> arguments , condition
//
// Where a "(" may open either a condition or an expression, the descent
// parses what follows as either and decides by what it found; a
// parenthesised expression then continues as the primary of a longer
// expression (the seed of Expression and the functions below it).

#include "parser/AlgebraParserReduce.h"

#include <algorithm>

#include "algebra/LongInteger.h"
#include "algebra/RValueArithmetic.h"
#include "algebra/RValueFunctionApplication.h"
#include "algebra/RValueKinds.h"
#include "algebra/RValueLeaves.h"
#include "algebra/SymFunction.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarList.h"
#include "base/Downcast.h"
#include "base/SCName.h"
#include "base/SCNameConverters.h"
#include "parser/MathParser.h"

namespace {

constexpr int kFormat = 15;

CEString TextOf(AlgebraParserStackElement const& e) { return CEString(std::wstring(e.text)); }

SymScalar ScalarOf(SymExpression const& e) {
    SymExpressionObject* object = e.GetObject();
    return object ? object->AsScalar() : SymScalar(0);
}

// The scalar a value holds, for changing it in place; null for other kinds.
SymScalar* HeldScalar(SymExpression const& e) {
    SymExpressionObject* object = e.GetObject();
    return object && object->ExpressionType() == 1 ? As<SymScalar>(object) : nullptr;
}

SymExpression Wrap(RValue* node) { return SymExpression(SymScalar(node)); }

// An identifier as a name: "alpha" and the other Greek letter names become
// their letter.
CEString IdentifierName(AlgebraParserStackElement const& e) {
    return DeriveUnicodeConverter().AlgebraSystemToUnicode(TextOf(e));
}

// left + right, left - right, left * right or left / right when left holds a
// sum (for + and -) or a product (for * and /) that nothing else shares: the
// operand goes into that node, so that a long chain costs linear time and
// builds no deeper a tree than its terms. + and * place it as flattening the
// new node of SymScalar's operator would (a non-sum first, a sum's operands
// last); - and / append the negated operand or the reciprocal, where the
// operator would nest one node per step: the same expression once
// evaluated. False when left does not qualify; the operator is used then.
bool CombineInPlace(SymExpression& a, SymExpression const& b, int production) {
    bool const additive = production == 20 || production == 21;
    int const kind = additive ? rv_sum : rv_product;
    SymScalar* left = HeldScalar(a);
    SymScalar* right = HeldScalar(b);
    if (!left || !right || left->type() != kind || left->GetRValue()->ReferenceCount() != 1) return false;
    if (left->IsZero() || left->IsOne()) return false;
    auto* node = As<NaryRValue>(left->GetRValue());
    SCReal value;
    switch (production) {
    case 20:
    case 23:
        // Only the operator's own short-cuts go to it: adding 0, multiplying
        // by 0 or 1. A sum of ones stays in place like any other.
        if (right->IsZero() || (!additive && right->IsOne())) return false;
        if (right->type() == kind) {
            SymScalarListIterator it(As<NaryRValue>(right->GetRValue())->Operands());
            for (SymScalar* operand = it.Head(); operand; operand = it.Next()) node->AppendOperand(*operand);
        } else {
            node->PrependOperand(*right);
        }
        value = additive ? left->RealValue() + right->RealValue() : left->RealValue() * right->RealValue();
        break;
    case 21:
        if (right->IsZero()) return false;
        node->AppendOperand(-*right);
        value = left->RealValue() - right->RealValue();
        break;
    default:
        if (right->IsOne()) return false;
        node->AppendOperand(SymScalar(new PowerRValue(*right, SymScalar(-1)), pow(right->RealValue(), SCReal(-1))));
        value = left->RealValue() * right->RealValue().inverse();
        break;
    }
    left->SetRealValue(value);
    return true;
}

} // namespace

// Counts the nesting of brackets, braces and calls while one is parsed.
class AlgebraParserNesting {
public:
    explicit AlgebraParserNesting(AlgebraParserYaccClass& parser) : m_parser(parser) {
        if (++m_parser.m_nesting > AlgebraParserYaccClass::kMaxNesting) m_parser.SyntaxError();
    }
    ~AlgebraParserNesting() { --m_parser.m_nesting; }
    AlgebraParserNesting(AlgebraParserNesting const&) = delete;
    AlgebraParserNesting& operator=(AlgebraParserNesting const&) = delete;

private:
    AlgebraParserYaccClass& m_parser;
};

// ---- the driver of the descent ----

SymExpression AlgebraParserYaccClass::Parse() {
    m_lexer.Next();
    Level level;
    Element item = Item(true, level);
    int const production = level == Level::expression ? 2 : level == Level::condition ? 3 : 4;
    Element input = Reduce(1, Reduce(production, std::move(item)));
    if (m_lexer.Token() != tok_eof) SyntaxError();
    return std::move(input.value);
}

AlgebraParserStackElement AlgebraParserYaccClass::Shift() {
    Element e;
    e.text = m_lexer.Lexeme();
    m_lexer.Next();
    return e;
}

AlgebraParserStackElement AlgebraParserYaccClass::Expect(int token) {
    if (m_lexer.Token() != token) SyntaxError();
    return Shift();
}

void AlgebraParserYaccClass::SyntaxError() {
    throw SSException{MathParser::kSyntaxError, CEString("SSYacc0105e: Error token failed, no valid token")};
}

void AlgebraParserYaccClass::ActionFailed() {
    throw SSException{MathParser::kActionFailed, CEString("SSYacc0102e: Parse failed, invalid table")};
}

// An expression or a condition (or, with top set, a tuple): what a whole
// text, an argument, a list element or the inside of "(" may be.
AlgebraParserStackElement AlgebraParserYaccClass::Item(bool top, Level& level) {
    if (m_lexer.Token() == tok_not) {
        level = Level::condition;
        return ConditionFrom(Negation(), Level::negation);
    }
    Element first = Operand(top, level);
    if (level == Level::tuple) return first;
    if (level == Level::expression) {
        int const token = m_lexer.Token();
        if (token != tok_equal && token != tok_inequality) return first;
        first = RelationTail(std::move(first), true, level);
    }
    Level const from = level;
    level = Level::condition;
    return ConditionFrom(std::move(first), from);
}

// "(" condition ")" as a relation, or an expression (a parenthesised one
// going on as a longer expression), or a tuple.
AlgebraParserStackElement AlgebraParserYaccClass::Operand(bool allow_tuple, Level& level) {
    if (m_lexer.Token() != tok_open) {
        level = Level::expression;
        return Expression(nullptr);
    }
    Element primary;
    {
        AlgebraParserNesting nesting(*this);
        Element open = Shift();
        Level inner_level;
        Element inner = Item(false, inner_level);
        if (inner_level == Level::condition) {
            Element close = Expect(tok_close);
            level = Level::relation;
            return Reduce(17, std::move(open), std::move(inner), std::move(close));
        }
        if (allow_tuple && m_lexer.Token() == tok_comma) {
            Element comma = Shift();
            Element second = Expression(nullptr);
            level = Level::tuple;
            if (m_lexer.Token() == tok_comma) {
                Element comma2 = Shift();
                Element third = Expression(nullptr);
                Element close = Expect(tok_close);
                Element e[] = {std::move(open),   std::move(inner), std::move(comma), std::move(second),
                               std::move(comma2), std::move(third), std::move(close)};
                return reduce(6, e, 7);
            }
            Element close = Expect(tok_close);
            return Reduce(5, std::move(open), std::move(inner), std::move(comma), std::move(second), std::move(close));
        }
        Element close = Expect(tok_close);
        primary = Reduce(44, std::move(open), std::move(inner), std::move(close));
    }
    level = Level::expression;
    return Expression(&primary);
}

// "=" expression, or inequality expression [inequality expression] after
// the left expression.
AlgebraParserStackElement AlgebraParserYaccClass::RelationTail(Element left, bool allow_chain, Level& level) {
    level = Level::relation;
    if (m_lexer.Token() == tok_equal) {
        Element op = Shift();
        Element right = Expression(nullptr);
        return Reduce(14, std::move(left), std::move(op), std::move(right));
    }
    if (m_lexer.Token() != tok_inequality) SyntaxError();
    Element op = Shift();
    Element middle = Expression(nullptr);
    if (allow_chain && m_lexer.Token() == tok_inequality) {
        Element op2 = Shift();
        Element last = Expression(nullptr);
        level = Level::conjunction;
        return Reduce(16, std::move(left), std::move(op), std::move(middle), std::move(op2), std::move(last));
    }
    return Reduce(15, std::move(left), std::move(op), std::move(middle));
}

// A relation; with allow_chain, a chained comparison (a conjunction) too.
AlgebraParserStackElement AlgebraParserYaccClass::Relation(bool allow_chain, Level& level) {
    Element first = Operand(false, level);
    if (level == Level::relation) return first;
    return RelationTail(std::move(first), allow_chain, level);
}

// "not" relation.
AlgebraParserStackElement AlgebraParserYaccClass::Negation() {
    Element op = Shift();
    Level level;
    Element relation = Relation(false, level);
    return Reduce(13, std::move(op), std::move(relation));
}

// A conjunction from its first part (a relation, negation or chained
// comparison): the "and" parts that follow.
AlgebraParserStackElement AlgebraParserYaccClass::ConjunctionFrom(Element x, Level level) {
    if (level == Level::relation) x = Reduce(12, std::move(x));
    if (level != Level::conjunction) x = Reduce(10, std::move(x));
    while (m_lexer.Token() == tok_and) {
        Element op = Shift();
        Element right;
        if (m_lexer.Token() == tok_not) {
            right = Negation();
        } else {
            Level relation_level;
            right = Reduce(12, Relation(false, relation_level));
        }
        x = Reduce(11, std::move(x), std::move(op), std::move(right));
    }
    return x;
}

// A condition from its first part: the "and" and "or" parts that follow.
AlgebraParserStackElement AlgebraParserYaccClass::ConditionFrom(Element x, Level level) {
    Element disjunction = Reduce(8, ConjunctionFrom(std::move(x), level));
    while (m_lexer.Token() == tok_or) {
        Element op = Shift();
        Element right;
        Level right_level = Level::negation;
        if (m_lexer.Token() == tok_not) {
            right = Negation();
        } else {
            right = Relation(true, right_level);
        }
        right = ConjunctionFrom(std::move(right), right_level);
        disjunction = Reduce(9, std::move(disjunction), std::move(op), std::move(right));
    }
    return Reduce(7, std::move(disjunction));
}

// expression; a seed is a parenthesised primary already read.
AlgebraParserStackElement AlgebraParserYaccClass::Expression(Element* seed) {
    if (!seed && m_lexer.Token() == tok_list_open) return List();
    return Reduce(18, Additive(seed));
}

AlgebraParserStackElement AlgebraParserYaccClass::List() {
    AlgebraParserNesting nesting(*this);
    Element open = Shift();
    if (m_lexer.Token() == tok_list_close) {
        Element close = Shift();
        return Reduce(46, std::move(open), std::move(close));
    }
    Element arguments = Arguments();
    Element close = Expect(tok_list_close);
    return Reduce(47, std::move(open), std::move(arguments), std::move(close));
}

AlgebraParserStackElement AlgebraParserYaccClass::Additive(Element* seed) {
    Element sum = Reduce(19, Multiplicative(seed));
    while (m_lexer.Token() == tok_plus || m_lexer.Token() == tok_minus) {
        int const production = m_lexer.Token() == tok_plus ? 20 : 21;
        Element op = Shift();
        Element right = Multiplicative(nullptr);
        sum = Reduce(production, std::move(sum), std::move(op), std::move(right));
    }
    return sum;
}

AlgebraParserStackElement AlgebraParserYaccClass::Multiplicative(Element* seed) {
    Element product = Reduce(22, Unary(seed));
    while (m_lexer.Token() == tok_times || m_lexer.Token() == tok_divide) {
        int const production = m_lexer.Token() == tok_times ? 23 : 24;
        Element op = Shift();
        Element right = Unary(nullptr);
        product = Reduce(production, std::move(product), std::move(op), std::move(right));
    }
    return product;
}

// Signs are collected first and applied innermost first, as the right
// recursion of productions 26 and 27 nests them.
AlgebraParserStackElement AlgebraParserYaccClass::Unary(Element* seed) {
    std::vector<Element> signs;
    while (!seed && (m_lexer.Token() == tok_plus || m_lexer.Token() == tok_minus)) {
        if (signs.size() >= size_t(kMaxDepth)) SyntaxError();
        signs.push_back(Shift());
    }
    Element unary = Reduce(25, Power(seed));
    for (size_t i = signs.size(); i-- > 0;) {
        bool const minus = signs[i].text != L"+";
        unary = Reduce(minus ? 27 : 26, std::move(signs[i]), std::move(unary));
    }
    return unary;
}

// a ^ b ^ c groups to the right: the chain is read, then folded from its end.
AlgebraParserStackElement AlgebraParserYaccClass::Power(Element* seed) {
    Element first = Application(seed);
    if (m_lexer.Token() != tok_power) return Reduce(28, std::move(first));
    std::vector<Element> chain;
    chain.push_back(std::move(first));
    std::vector<Element> carets;
    while (m_lexer.Token() == tok_power) {
        if (chain.size() >= size_t(kMaxDepth)) SyntaxError();
        carets.push_back(Shift());
        chain.push_back(Application(nullptr));
    }
    Element power = Reduce(28, std::move(chain.back()));
    for (size_t i = carets.size(); i-- > 0;) {
        power = Reduce(29, std::move(chain[i]), std::move(carets[i]), std::move(power));
    }
    return power;
}

AlgebraParserStackElement AlgebraParserYaccClass::Application(Element* seed) {
    if (seed) return Reduce(30, std::move(*seed));
    switch (m_lexer.Token()) {
    case tok_ident: break;
    case tok_sqrt: {
        Element sqrt_token = Shift();
        AlgebraParserNesting nesting(*this);
        Element open = Expect(tok_open);
        Element argument = Expression(nullptr);
        Element close = Expect(tok_close);
        return Reduce(35, std::move(sqrt_token), std::move(open), std::move(argument), std::move(close));
    }
    case tok_diff: return Call(Shift(), 37);
    default: return Reduce(30, Primary());
    }
    Element identifier = Shift();
    switch (m_lexer.Token()) {
    case tok_open: return Call(std::move(identifier), 32);
    case tok_inverse: {
        Element inverse = Shift();
        AlgebraParserNesting nesting(*this);
        Element open = Expect(tok_open);
        Element arguments = Arguments();
        Element close = Expect(tok_close);
        return Reduce(36, std::move(identifier), std::move(inverse), std::move(open), std::move(arguments),
                      std::move(close));
    }
    case tok_bracket_open: {
        AlgebraParserNesting nesting(*this);
        Element open = Shift();
        Element subscript = Primary();
        Element close = Expect(tok_bracket_close);
        return Reduce(38, std::move(identifier), std::move(open), std::move(subscript), std::move(close));
    }
    case tok_prime: {
        Element prime = Shift();
        Element derived = Reduce(41, std::move(identifier), std::move(prime));
        while (m_lexer.Token() == tok_prime) {
            Element next = Shift();
            derived = Reduce(40, std::move(derived), std::move(next));
        }
        return Call(std::move(derived), 34);
    }
    default: return Reduce(30, Reduce(39, std::move(identifier)));
    }
}

// "(" [arguments] ")" after a name, a derived function or "diff"; the empty
// form is production - 1 (31, 33), which fails, and diff has none.
AlgebraParserStackElement AlgebraParserYaccClass::Call(Element function, int production) {
    AlgebraParserNesting nesting(*this);
    Element open = Expect(tok_open);
    if (production != 37 && m_lexer.Token() == tok_close) {
        Element close = Shift();
        return Reduce(production - 1, std::move(function), std::move(open), std::move(close));
    }
    Element arguments = Arguments();
    Element close = Expect(tok_close);
    return Reduce(production, std::move(function), std::move(open), std::move(arguments), std::move(close));
}

AlgebraParserStackElement AlgebraParserYaccClass::Primary() {
    switch (m_lexer.Token()) {
    case tok_ident: return Reduce(39, Shift());
    case tok_number: return Reduce(42, Shift());
    case tok_integer: return Reduce(43, Shift());
    case tok_exp: return Reduce(45, Shift());
    case tok_open: {
        AlgebraParserNesting nesting(*this);
        Element open = Shift();
        Element inner = Expression(nullptr);
        Element close = Expect(tok_close);
        return Reduce(44, std::move(open), std::move(inner), std::move(close));
    }
    default: SyntaxError();
    }
}

AlgebraParserStackElement AlgebraParserYaccClass::Arguments() {
    Level level;
    Element item = Item(false, level);
    Element arguments = Reduce(level == Level::condition ? 50 : 48, std::move(item));
    while (m_lexer.Token() == tok_comma) {
        Element comma = Shift();
        item = Item(false, level);
        arguments =
            Reduce(level == Level::condition ? 51 : 49, std::move(arguments), std::move(comma), std::move(item));
    }
    return arguments;
}

// ---- the actions ----

AlgebraParserStackElement AlgebraParserYaccClass::Reduce(int production, Element a) {
    return reduce(production, &a, 1);
}
AlgebraParserStackElement AlgebraParserYaccClass::Reduce(int production, Element a, Element b) {
    Element e[] = {std::move(a), std::move(b)};
    return reduce(production, e, 2);
}
AlgebraParserStackElement AlgebraParserYaccClass::Reduce(int production, Element a, Element b, Element c) {
    Element e[] = {std::move(a), std::move(b), std::move(c)};
    return reduce(production, e, 3);
}
AlgebraParserStackElement AlgebraParserYaccClass::Reduce(int production, Element a, Element b, Element c, Element d) {
    Element e[] = {std::move(a), std::move(b), std::move(c), std::move(d)};
    return reduce(production, e, 4);
}
AlgebraParserStackElement AlgebraParserYaccClass::Reduce(int production, Element a, Element b, Element c, Element d,
                                                         Element f) {
    Element e[] = {std::move(a), std::move(b), std::move(c), std::move(d), std::move(f)};
    return reduce(production, e, 5);
}

AlgebraParserStackElement AlgebraParserYaccClass::reduce(int production, Element* e, int count) {
    Element result;
    int deepest = 0;
    for (int i = 0; i < count; ++i) deepest = std::max(deepest, e[i].depth);
    result.depth = deepest + 1;
    switch (production) {
    // Single-child productions pass the child's value on.
    case 1:
    case 2:
    case 3:
    case 4:
    case 7:
    case 8:
    case 10:
    case 12:
    case 18:
    case 19:
    case 22:
    case 25:
    case 28:
    case 30: return std::move(e[0]);
    case 5: result.value = CreateVector(e[1].value, e[3].value); break;
    // A third component has no vector to go into.
    case 6: ActionFailed();
    case 9: result.value = Wrap(new LogicalOrRValue(ScalarOf(e[0].value), ScalarOf(e[2].value))); break;
    case 11: result.value = Wrap(new LogicalAndRValue(ScalarOf(e[0].value), ScalarOf(e[2].value))); break;
    case 13: result.value = Wrap(new LogicalNotRValue(ScalarOf(e[1].value))); break;
    case 14: result.value = Wrap(new EqualRValue(ScalarOf(e[0].value), ScalarOf(e[2].value), false, true)); break;
    case 15:
        result.value = Wrap(new InequalityRValue(ScalarOf(e[0].value), ScalarOf(e[2].value),
                                                 InequalityRValue::InequalityType(TextOf(e[1]))));
        break;
    case 16: {
        SymScalar middle = ScalarOf(e[2].value);
        SymScalar first(
            new InequalityRValue(ScalarOf(e[0].value), middle, InequalityRValue::InequalityType(TextOf(e[1]))));
        SymScalar second(
            new InequalityRValue(middle, ScalarOf(e[4].value), InequalityRValue::InequalityType(TextOf(e[3]))));
        result.value = Wrap(new LogicalAndRValue(first, second));
        ++result.depth;
        break;
    }
    case 17:
    case 44:
    case 47: return std::move(e[1]);
    case 20:
    case 21:
    case 23:
    case 24: {
        int const kind = production <= 21 ? rv_sum : rv_product;
        SymScalar* left = HeldScalar(e[0].value);
        // A difference or quotient adds the negation or reciprocal too.
        if (production == 21 || production == 24) ++result.depth;
        if (left && left->type() == kind) result.depth = std::max(e[0].depth, e[2].depth + 2);
        if (CombineInPlace(e[0].value, e[2].value, production)) {
            result.value = std::move(e[0].value);
            break;
        }
        SymExpression const& a = e[0].value;
        SymExpression const& b = e[2].value;
        result.value = production == 20 ? a + b : production == 21 ? a - b : production == 23 ? a * b : a / b;
        break;
    }
    case 26: return std::move(e[1]);
    case 27: result.value = -e[1].value; break;
    case 29: result.value = pow(e[0].value, e[2].value); break;
    case 31:
    case 33: ActionFailed();
    case 32:
        result.value = m_parser.GenerateFunction(TextOf(e[0]), e[2].value);
        if (result.value.IsEmpty()) ActionFailed();
        break;
    case 34: {
        SymScalar derived = ScalarOf(e[0].value);
        if (derived.type() != rv_function_application) {
            result.value = std::move(e[0].value);
            break;
        }
        SymScalar arguments = ScalarOf(e[2].value);
        SymScalar argument = arguments.type() == rv_list ? arguments->First() : arguments;
        SymFunction const& function = As<FunctionApplication>(derived.GetRValue())->Function();
        result.value = Wrap(new FunctionApplication(function, argument));
        break;
    }
    case 35: result.value = SymExpression(sqrt(ScalarOf(e[2].value))); break;
    case 36:
        result.value = m_parser.GenerateFunction(CEString("arc") + TextOf(e[0]), e[3].value);
        if (result.value.IsEmpty()) ActionFailed();
        break;
    case 37:
        result.value = m_parser.GenerateFunction(CEString("diff"), e[2].value);
        if (result.value.IsEmpty()) ActionFailed();
        break;
    case 38: {
        SCName name(IdentifierName(e[0]), ScalarOf(e[2].value).AsString(kFormat));
        result.value = SymExpression(SymScalar(name, SCReal(0), false));
        result.depth = 1;
        break;
    }
    case 39: {
        CEString const text = TextOf(e[0]);
        if (text == L"\u03C0" || text == L"pi" || text == L"Pi") {
            result.value = SymExpression(SymPi());
        } else {
            result.value = SymExpression(SymScalar(IdentifierName(e[0]), SCReal(0), false));
        }
        break;
    }
    case 40: {
        SymScalar derived = ScalarOf(e[0].value);
        if (derived.type() != rv_function_application) return std::move(e[0]);
        auto* application = As<FunctionApplication>(derived.GetRValue());
        SymFunction derivative(new SymDerivativeFunction(application->Function()));
        result.value = Wrap(new FunctionApplication(derivative, application->First()));
        break;
    }
    case 41: {
        SymScalar dummy(CEString("DUMMY_VAR"), SCReal(0), false);
        SymScalar applied = ScalarOf(m_parser.GenerateFunction(TextOf(e[0]), SymExpression(dummy)));
        if (applied.type() != rv_function_application) ActionFailed();
        SymFunction derivative(new SymDerivativeFunction(As<FunctionApplication>(applied.GetRValue())->Function()));
        result.value = Wrap(new FunctionApplication(derivative, dummy));
        break;
    }
    case 42: {
        CEString const text = TextOf(e[0]);
        result.value = text == L"0" ? SymExpression(SymScalar(0)) : SymExpression(SymScalar(SCReal(text)));
        break;
    }
    case 43: result.value = Wrap(new RVInteger(LongInteger(TextOf(e[0])))); break;
    case 45: result.value = SymExpression(exp(SymScalar(1))); break;
    case 46: result.value = Wrap(new ListRValue(SymScalarList())); break;
    case 48:
    case 50: result.value = e[0].value.MakeList(); break;
    case 49:
    case 51:
        result.depth = std::max(e[0].depth, e[2].depth + 1);
        e[0].value.AppendToList(e[2].value);
        result.value = std::move(e[0].value);
        break;
    default: ActionFailed();
    }
    if (result.depth > kMaxDepth) SyntaxError();
    return result;
}
