// The hand-written parser against a bison parser of the same 51 productions
// (tests/parser/AlgebraGrammar.y): the grammar builds without conflicts, and
// generated token strings, valid ones and broken ones, are accepted or
// rejected alike, with the same productions reduced in the same order.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "parser/AlgebraParserReduce.h"
#include "parser/MathParser.h"

namespace {

// The number is the link between the two parsers: the bison actions emit it, and the hand-written
// parser passes it to reduce.
struct Production {
    int number;
    std::string left;
    std::vector<std::string> right;
};

struct Grammar {
    std::map<std::string, int> token_codes;
    std::vector<Production> productions;
    // Whatever no %token line declares is taken for a nonterminal, so a misspelt token would be
    // treated as one too.
    bool IsToken(std::string const& symbol) const { return token_codes.count(symbol) != 0; }
};

std::string SourcePath() { return std::string(LUMBRA_SOURCE_DIR) + "/tests/parser/AlgebraGrammar.y"; }

// The grammar file is read line by line, with one production to a line in exactly the layout of
// the pattern below. Lines that match neither pattern are skipped without a message, which is why
// the test checks the number of productions afterwards.
Grammar ReadGrammar() {
    Grammar grammar;
    std::ifstream in(SourcePath());
    std::string line;
    std::regex const token_line("^%token (.*)$");
    std::regex const token_pair("([A-Z_]+) ([0-9]+)");
    std::regex const rule("^([a-z_]+): (.*) \\{ emit\\(([0-9]+)\\); \\} ;$");
    std::smatch m;
    while (std::getline(in, line)) {
        if (std::regex_match(line, m, token_line)) {
            // The match is copied to a named string because the regex iterator keeps pointing into
            // it throughout the loop.
            std::string pairs = m[1];
            for (std::sregex_iterator it(pairs.begin(), pairs.end(), token_pair), end; it != end; ++it) {
                grammar.token_codes[(*it)[1]] = std::stoi((*it)[2]);
            }
        } else if (std::regex_match(line, m, rule)) {
            Production p{std::stoi(m[3]), m[1], {}};
            std::istringstream symbols(m[2]);
            for (std::string symbol; symbols >> symbol;) p.right.push_back(symbol);
            grammar.productions.push_back(p);
        }
    }
    return grammar;
}

// Random sentences of the grammar: a production is picked at random until a
// depth, then the one with the shortest sentence.
class SentenceGenerator {
public:
    // The shortest sentence of each nonterminal is found by repeated passes. A symbol not yet
    // known counts as 1000000, so a rule of tokens alone settles first and the rules that use it
    // follow in later passes. Lengths only ever fall, so the loop ends.
    SentenceGenerator(Grammar const& grammar, unsigned seed) : m_grammar(grammar), m_random(seed) {
        for (bool changed = true; changed;) {
            changed = false;
            for (Production const& p : grammar.productions) {
                int length = 0;
                for (std::string const& s : p.right) {
                    length += grammar.IsToken(s) ? 1 : (m_shortest.count(s) ? m_shortest[s] : 1000000);
                }
                if (!m_shortest.count(p.left) || length < m_shortest[p.left]) {
                    m_shortest[p.left] = length;
                    changed = true;
                }
            }
        }
    }

    std::vector<int> Sentence(int depth_limit) {
        std::vector<int> out;
        Expand("input", 0, depth_limit, out);
        return out;
    }

    // The test draws its own random choices from this same generator, so the one seed fixes both
    // the sentences and the damage done to them.
    std::mt19937& Random() { return m_random; }

private:
    void Expand(std::string const& symbol, int depth, int limit, std::vector<int>& out) {
        if (m_grammar.IsToken(symbol)) {
            out.push_back(m_grammar.token_codes.at(symbol));
            return;
        }
        std::vector<Production const*> choices;
        for (Production const& p : m_grammar.productions) {
            if (p.left == symbol) choices.push_back(&p);
        }
        // Each nonterminal needs at least one production, since size() - 1 would wrap around on an
        // empty list.
        Production const* chosen = choices[std::uniform_int_distribution<size_t>(0, choices.size() - 1)(m_random)];
        // From the limit on, a strictly shorter production replaces the random pick, and a tie
        // keeps it. This is what brings recursive rules to an end.
        if (depth >= limit) {
            for (Production const* p : choices) {
                if (Length(*p) < Length(*chosen)) chosen = p;
            }
        }
        for (std::string const& s : chosen->right) Expand(s, depth + 1, limit, out);
    }

    int Length(Production const& p) {
        int length = 0;
        for (std::string const& s : p.right) length += m_grammar.IsToken(s) ? 1 : m_shortest[s];
        return length;
    }

    // Only a reference is kept, so the grammar has to outlive the generator.
    Grammar const& m_grammar;
    std::mt19937 m_random;
    std::map<std::string, int> m_shortest;
};

// The hand-written parser without actions: it records the productions.
class GrammarOnlyParser : public AlgebraParserYaccClass {
public:
    using AlgebraParserYaccClass::AlgebraParserYaccClass;
    // The parser's values are not needed here, so an empty element is returned. The numbers are
    // collected in the order of reduction, each after a space, as in the answer lines of the bison
    // program.
    AlgebraParserStackElement reduce(int production, AlgebraParserStackElement*, int) override {
        m_reduced += " " + std::to_string(production);
        return {};
    }
    std::string m_reduced;
};

// Each spelling must be read back by the lexer as the same token: 0.5 is a number, while 7 is an
// integer.
std::wstring Lexeme(int token) {
    switch (token) {
    case tok_plus: return L"+";
    case tok_minus: return L"-";
    case tok_times: return L"*";
    case tok_divide: return L"/";
    case tok_power: return L"^";
    case tok_equal: return L"=";
    case tok_inequality: return L"<";
    case tok_comma: return L",";
    case tok_open: return L"(";
    case tok_close: return L")";
    case tok_bracket_open: return L"[";
    case tok_bracket_close: return L"]";
    case tok_list_open: return L"{";
    case tok_list_close: return L"}";
    case tok_semicolon: return L";";
    case tok_prime: return L"'";
    case tok_inverse: return L"\uF005";
    case tok_sqrt: return L"\u221A";
    case tok_exp: return L"\uF03F";
    case tok_diff: return L"\uF008";
    case tok_ident: return L"f";
    case tok_and: return L"and";
    case tok_or: return L"or";
    case tok_not: return L"not";
    case tok_number: return L"0.5";
    case tok_integer: return L"7";
    default: return L"?";
    }
}

std::string Ours(MathParser& owner, std::vector<int> const& tokens) {
    CEString text;
    for (int token : tokens) {
        text += Lexeme(token);
        // The space keeps neighbours apart: without it, two integers 7 7 would be read as 77, and
        // < followed by = as a single inequality.
        text += L" ";
    }
    AlgebraParserLexClass lexer(text);
    GrammarOnlyParser parser(lexer, owner);
    try {
        parser.Parse();
    } catch (SSException const& e) {
        // Rejection must come from the parser as a syntax error. Any other code, such as the
        // lexer's for a bad character, fails the test.
        EXPECT_EQ(e.code, MathParser::kSyntaxError);
        // The productions reduced before the error are dropped, so a rejected string compares as R
        // alone.
        return "R";
    }
    return "A" + parser.m_reduced;
}

bool Shell(std::string const& command) { return std::system(command.c_str()) == 0; }

// A command that may take long on a loaded machine, killed after ten minutes.
bool BoundedShell(std::string const& command) { return Shell("timeout -s KILL 600 " + command); }

TEST(GrammarOracle, BisonAndTheParserAgreeOnGeneratedTokenStrings) {
    if (!Shell("command -v bison >/dev/null 2>&1") || !Shell("command -v cc >/dev/null 2>&1")) {
        GTEST_SKIP() << "bison or cc is missing";
    }
    std::string const dir = std::string(LUMBRA_TEST_TMPDIR) + "/grammar_oracle";
    ASSERT_TRUE(Shell("mkdir -p '" + dir + "'"));
    std::string const log = dir + "/bison.log";
    ASSERT_TRUE(BoundedShell("bison -o '" + dir + "/grammar.c' '" + SourcePath() + "' 2>'" + log + "'"))
        << "bison refused the grammar";
    std::ifstream bison_log(log);
    std::string const messages((std::istreambuf_iterator<char>(bison_log)), std::istreambuf_iterator<char>());
    // Bison reports conflicts as warnings and still exits with 0, so the exit status is not enough
    // and its messages are searched as well.
    EXPECT_EQ(messages.find("conflict"), std::string::npos) << messages;
    ASSERT_TRUE(BoundedShell("cc -O1 -o '" + dir + "/grammar' '" + dir + "/grammar.c'"));

    Grammar const grammar = ReadGrammar();
    ASSERT_EQ(grammar.productions.size(), 51u);
    SentenceGenerator generator(grammar, 2024);
    std::vector<int> codes;
    // The map is sorted by name, so the codes stand in the same order on each run and the seed
    // picks the same replacements.
    for (auto const& [name, code] : grammar.token_codes) codes.push_back(code);
    std::mt19937& random = generator.Random();
    // The count must be at least 1, because n - 1 would wrap around at 0.
    auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };

    std::vector<std::vector<int>> strings;
    for (int i = 0; i < 1500; ++i) {
        // The depth limit is drawn from 3 to 8.
        std::vector<int> sentence = generator.Sentence(3 + int(pick(6)));
        strings.push_back(sentence);
        // A broken copy: a token dropped, inserted, replaced or two swapped.
        std::vector<int> broken = sentence;
        size_t const at = pick(broken.size());
        switch (pick(4)) {
        case 0: broken.erase(broken.begin() + long(at)); break;
        case 1: broken.insert(broken.begin() + long(at), codes[pick(codes.size())]); break;
        case 2: broken[at] = codes[pick(codes.size())]; break;
        default:
            // If the last token was picked there is nothing to swap with, and the copy stays
            // whole. A replacement can also hit the same token, so a broken copy may still be
            // valid.
            if (at + 1 < broken.size()) std::swap(broken[at], broken[at + 1]);
            break;
        }
        strings.push_back(broken);
    }
    std::string const input = dir + "/tokens.txt";
    {
        // The stream lives in its own block, so the file is written out and closed before the
        // bison program reads it.
        std::ofstream out(input);
        for (auto const& s : strings) {
            for (int token : s) out << token << ' ';
            out << '\n';
        }
    }
    ASSERT_TRUE(BoundedShell("'" + dir + "/grammar' <'" + input + "' >'" + dir + "/bison.txt'"));
    std::ifstream answers(dir + "/bison.txt");
    MathParser owner(true, true, true);
    int accepted = 0;
    for (auto const& s : strings) {
        std::string expected;
        // There is one answer line for each string, in the same order; a missing line means that
        // the program stopped early.
        ASSERT_TRUE(std::getline(answers, expected));
        std::string const ours = Ours(owner, s);
        std::string shown;
        for (int token : s) shown += std::to_string(token) + " ";
        EXPECT_EQ(ours, expected) << shown;
        accepted += expected[0] == 'A';
    }
    // Both kinds of string were tried.
    EXPECT_GT(accepted, 1500);
    // The 1500 generated sentences alone cannot exceed 1500, so the two bounds together ask for at
    // least one broken copy that is still accepted and at least one string that is rejected.
    EXPECT_LT(accepted, 3000);
}

} // namespace
