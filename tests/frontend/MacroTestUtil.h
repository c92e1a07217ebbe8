#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/Utility.h"
#include "base/WideError.h"

namespace macrotest {

// Runs fn and returns the message of the WideError it throws, or a marker
// when it throws nothing.
inline std::string errorOf(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const WideError& e) {
        return toUTF8(e.wwhat());
    }
    return "<no error>";
}

// A line reader over a fixed list of lines.
struct LineFeed {
    std::vector<std::string> lines;
    std::size_t next = 0;

    bool operator()(std::string& out) {
        out.clear();
        if (next >= lines.size()) return false;
        out = lines[next++];
        return true;
    }
};

} // namespace macrotest
