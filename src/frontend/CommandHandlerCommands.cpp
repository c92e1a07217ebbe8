#include "frontend/CommandHandler.h"

// The self-test blocks are registered ("test", "end"); they write no file until built.
