// Names of the volumes of a multi-volume archive and finding them whatever their letter case.
#pragma once

#include <string>

namespace unrar {

// The volume after `path` (empty when there is none): name.part1.rar -> name.part2.rar when
// newNumbering (and the name has digits before its extension), else name.rar -> name.r00 ->
// name.r01 ... name.r99 -> name.s00.
std::string nextVolumeName(const std::string& path, bool newNumbering);

// The first volume of the set that `path` belongs to, by the same rules: name.part3.rar ->
// name.part1.rar (name.part03.rar -> name.part01.rar), name.r05 -> name.rar; path itself when it
// already has the first volume's name.
std::string firstVolumeName(const std::string& path, bool newNumbering);

// path itself when it exists, else the entry of its directory whose name matches it without
// regard to case; empty when there is none.
std::string findCaseBlind(const std::string& path);

}  // namespace unrar
