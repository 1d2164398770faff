// The one answer the installer gives to every password request of an archive.
#pragma once

#include <string>

// ZANDRI_ARCHIVE_PASSWORD when set and not empty, else the release group's default key.
std::string ArchivePassword();
