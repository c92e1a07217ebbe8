/*
 * Passes the command line to ConsoleQZMain and returns its result.
 */
#include "frontend/ConsoleQZ.h"

int main(int argc, char* argv[]) { return ConsoleQZMain(argc, argv); }
