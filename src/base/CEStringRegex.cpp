/*
 * Rewrites regex matches inside a CEString, searching first so that text without a match stays
 * untouched and the call returns false.
 */
#include "base/CEStringRegex.h"

#include <string>
#include <utility>

bool CEString::replace(const CEStringRegex& pattern, const CEString& format) {
    if (!std::regex_search(static_cast<const std::wstring&>(*this), pattern)) return false;
    const std::wstring fmt(format.c_str());
    std::wstring result = std::regex_replace(static_cast<const std::wstring&>(*this), pattern, fmt);
    assign(std::move(result));
    return true;
}
