#pragma once

// A command handler fed line by line, as the program's line loop feeds it, and readers of the
// model it leaves.

#include <string>
#include <vector>

#include "base/Utility.h"
#include "frontend/CommandHandler.h"
#include "frontend/CommandParser.h"
#include "model/CFModel.h"

struct WordSession {
    CommandHandler handler;
    CommandParser parser;
    int line = 0;
    WordSession() { handler.registerCommands(parser); }
    void Run(const std::string& text) { handler.dispatch(++line, text, parser.parseLine(text)); }
    CFModel& Model() { return handler.GetModel(); }
};

// Every element of the given class, in command order.
template <class T>
std::vector<T*> All(CFModel& model) {
    std::vector<T*> found;
    CFConstructionList::Walk walk(model.GetConstructions());
    while (CFConstruction* element = walk.next())
        if (auto* typed = dynamic_cast<T*>(element)) found.push_back(typed);
    return found;
}

// The last element of the given class, or null.
template <class T>
T* Last(CFModel& model) {
    const std::vector<T*> found = All<T>(model);
    return found.empty() ? nullptr : found.back();
}

// The messages of the model's diagnostics, one a line.
inline std::string Messages(CFModel& model) {
    std::string out;
    for (const auto& e : model.GetErrors()) out += toUTF8(e->error->Message()) + "\n";
    return out;
}
