#include "frontend/CommandHandler.h"

// The self-test blocks are registered ("test", "end"); they write no file until built.
void CommandHandler::Test(const ParsedCommand&) {}
void CommandHandler::EndTest(const ParsedCommand&) {}
void CommandHandler::NextTest() {}
