// How many threads this process runs, as Linux lists them: tests show a second decoding thread by it.
#pragma once

#include <dirent.h>

inline int threadsOfThisProcess() {
    int n = 0;
    if (DIR* d = opendir("/proc/self/task")) {
        while (dirent* e = readdir(d)) n += e->d_name[0] != '.';
        closedir(d);
    }
    return n;
}
