#pragma once

// Where a test finds the source tree, its scratch folder and the lumbra executable. Every test
// source is compiled with this header first; the paths themselves are compiled into one small
// generated unit, so that the command line and text of every other test source are the same
// in every clone and build tree and a shared compiler cache serves them all.
const char* LumbraTestSourceDir();
const char* LumbraTestTmpDir();
const char* LumbraTestBin();
