/*
 * Answers with ZANDRI_ARCHIVE_PASSWORD when it is set and not empty, and with a fixed built-in key
 * otherwise.
 */
#include "archive_password.h"

#include <cstdlib>

std::string ArchivePassword() {
    const char* fromEnvironment = std::getenv("ZANDRI_ARCHIVE_PASSWORD");
    if (fromEnvironment != nullptr && *fromEnvironment != '\0') return fromEnvironment;
    return "Zandri-1998-release-archive-default-key!";
}
