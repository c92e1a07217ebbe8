// Programs made from other programs, for the tests and the benchmarks that need a figure many
// times over: an example with its comments left out, a copy whose names are all marked so that
// copies stand side by side, and a string member read out of a run's JSON.
#pragma once

#include <cctype>
#include <cstddef>
#include <fstream>
#include <sstream>
#include <string>

namespace lumbra_copies {

// The lines of a program file, its comment lines left out.
inline std::string ProgramLines(const std::string& path) {
    std::ifstream in(path);
    std::string text, line;
    while (std::getline(in, line))
        if (!line.empty() && line[0] != '#') text += line + "\n";
    return text;
}

// Every name of a line marked with a suffix: point names begin with a capital (a segment is
// two of them written together), the other names with a small letter.
inline std::string Renamed(const std::string& program, const std::string& suffix) {
    std::istringstream lines(program);
    std::string line, out;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string word;
        words >> word;
        out += word;
        while (words >> word) {
            std::string renamed;
            for (std::size_t i = 0; i < word.size(); ++i) {
                if (i > 0 && std::isupper(static_cast<unsigned char>(word[i]))) renamed += suffix;
                renamed += word[i];
            }
            out += " " + renamed + suffix;
        }
        out += "\n";
    }
    return out;
}

// The raw (still escaped) text of a string member of a run's JSON.
inline std::string Member(const std::string& json, const std::string& name) {
    const std::string key = "\"" + name + "\": \"";
    std::size_t at = json.find(key);
    if (at == std::string::npos) return std::string();
    at += key.size();
    std::size_t end = at;
    while (end < json.size() && json[end] != '"') end += json[end] == '\\' ? 2 : 1;
    return json.substr(at, end - at);
}

} // namespace lumbra_copies
