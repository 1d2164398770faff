// The two listings of `rarx l`: a line per entry for scripts, and the verbose table for people.
#pragma once

#include <string>

#include "unrar.h"

namespace rarx {

// "SIZE<tab>CRC<tab>NAME": the CRC-32 of the whole entry, or - when the archive keeps none (or
// keeps it keyed with the password); a directory's name ends with /.
void printEntryLine(const RAREntryInfo& entry);

class VerboseListing {
public:
    void header();
    void entry(const RAREntryInfo& entry);
    // The totals, then the archive comment when there is one.
    void footer(const std::string& comment);

private:
    unsigned long long entries_ = 0;
    unsigned long long size_ = 0;
    unsigned long long packed_ = 0;
};

}  // namespace rarx
