// What rarx says of itself: the usage line, --help and --version.
#pragma once

#include <cstdio>

namespace rarx {

void printUsage(std::FILE* to);
void printHelp();
void printVersion();

}  // namespace rarx
