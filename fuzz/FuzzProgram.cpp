// The whole program: standard input text in, one JSON object or the report of
// a fatal error out.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "JsonCheck.h"
#include "frontend/ConsoleQZ.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::ostringstream out, err;
    const int status = RunLumbra({"seed=1"}, in, out, err);
    const std::string result = out.str();
    if (status == 0) {
        // One JSON object and a newline.
        if (result.empty() || result.back() != '\n' || result.front() != '{') std::abort();
        if (!fuzzjson::Checker(std::string_view(result).substr(0, result.size() - 1)).WholeValue()) std::abort();
    } else {
        // A fatal error writes nothing on standard output and reports the line.
        if (status != 1 || !result.empty() || err.str().rfind("Error:\n(Line ", 0) != 0) std::abort();
    }
    return 0;
}
