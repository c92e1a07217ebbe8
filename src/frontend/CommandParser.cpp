/*
 * Keeps a table from command words to handlers and takes input lines apart for them. parseLine
 * reads the command word, collects the remaining tokens, sorts them into positional arguments and
 * options, and only then looks up and calls the handler, so a handler sees the whole line.
 */
#include "frontend/CommandParser.h"

#include <utility>

namespace {

// The text has lost its quotes, so the flag is what later keeps a quoted "a=b" from being taken as
// an option.
struct Arg {
    std::string text;
    bool quoted;
};

// White space of the classic locale.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

class LineReader {
public:
    explicit LineReader(const std::string& line) : m_line(line) {}

    void SkipSpace() {
        while (m_pos < m_line.size() && IsSpace(m_line[m_pos])) ++m_pos;
    }
    bool AtEnd() const { return m_pos >= m_line.size(); }
    bool AtQuote() const { return !AtEnd() && m_line[m_pos] == '"'; }

    // Only white space ends a plain token. A quote inside it is an ordinary character, so label="a
    // b" is read as two tokens, label="a and b".
    bool ReadPlain(std::string& out) {
        if (AtEnd()) return false;
        const std::size_t start = m_pos;
        while (m_pos < m_line.size() && !IsSpace(m_line[m_pos])) ++m_pos;
        out.assign(m_line, start, m_pos - start);
        return true;
    }

    // A backslash takes the next character literally. Fails on a missing closing quote.
    bool ReadQuoted(std::string& out) {
        out.clear();
        ++m_pos; // opening quote
        while (m_pos < m_line.size()) {
            const char c = m_line[m_pos++];
            if (c == '"') return true;
            if (c == '\\') {
                if (m_pos >= m_line.size()) return false;
                out.push_back(m_line[m_pos++]);
            } else {
                out.push_back(c);
            }
        }
        return false;
    }

private:
    // Held by reference, so the line must outlive the reader.
    const std::string& m_line;
    std::size_t m_pos = 0;
};

} // namespace

// The word is stored as given but looked up in lower case, so it has to be registered in lower
// case. Registering it again replaces the handler.
void CommandParser::registerCommand(const std::string& word, Handler handler) { handlers[word] = std::move(handler); }

void CommandParser::registerMetaCommand(const std::string& word, Handler handler) {
    registerCommand(word, std::move(handler));
    metaCommands.insert(word);
}

bool CommandParser::isCommand(const std::string& word) const { return handlers.count(toLower(word)) != 0; }

bool CommandParser::isMetaCommand(const std::string& word) const { return metaCommands.count(toLower(word)) != 0; }

// Changes ASCII letters only, whatever the locale, so the bytes of multi-byte UTF-8 characters
// pass through intact.
std::string CommandParser::toLower(const std::string& text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

ParsedCommand CommandParser::parseLine(const std::string& line) {
    ParsedCommand parsed;
    const std::size_t first = line.find_first_not_of(" \t\r\n");
    if (first == std::string::npos || line[first] == '#' || line[first] == '`') return parsed;

    LineReader reader(line);
    reader.SkipSpace();
    std::string word;
    const bool gotWord = reader.AtQuote() ? reader.ReadQuoted(word) : reader.ReadPlain(word);
    // Reached for a command word with no closing quote, and for a line of only vertical tabs or
    // form feeds, which the test above lets through.
    if (!gotWord) return parsed;
    word = toLower(word);

    std::vector<Arg> tokens;
    while (true) {
        reader.SkipSpace();
        if (reader.AtEnd()) break;
        Arg token{std::string(), reader.AtQuote()};
        const bool ok = token.quoted ? reader.ReadQuoted(token.text) : reader.ReadPlain(token.text);
        // An unclosed quote drops that token and ends the line, but the command still runs with
        // the tokens before it.
        if (!ok) break;
        tokens.push_back(std::move(token));
    }

    for (Arg& token : tokens) {
        // The first equals sign splits the token, so a=b=c gives key a with value b=c. A repeated
        // key keeps its last value.
        const std::size_t eq = token.quoted ? std::string::npos : token.text.find('=');
        if (eq == std::string::npos) {
            parsed.args.push_back(std::move(token.text));
        } else {
            parsed.options[toLower(token.text.substr(0, eq))] = token.text.substr(eq + 1);
        }
    }
    parsed.command = CEString(word.c_str());

    auto found = handlers.find(word);
    if (found != handlers.end()) {
        found->second(parsed);
    } else {
        // The fallback handler finds the unknown word, in lower case, as its first argument.
        parsed.args.insert(parsed.args.begin(), word);
        auto invalid = handlers.find("invalidcommand");
        if (invalid != handlers.end()) invalid->second(parsed);
    }
    return parsed;
}
