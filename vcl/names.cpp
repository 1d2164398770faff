/*
 * Case-blind name comparison and wildcard matching on folded names.
 */
#include "names.h"

#include "case_fold.h"

namespace vcl {

QString FoldedName(const std::string& name) {
    return QString::fromUtf8(namefold::FoldCase(name));
}

bool MatchesMask(const std::string& name, const std::string& mask) {
    // "*.*" matches even names without a dot.
    if (mask == "*.*") return true;
    const QString n = FoldedName(name), m = FoldedName(mask);
    qsizetype i = 0, j = 0, starJ = -1, starI = 0;
    while (i < n.size()) {
        if (j < m.size() && (m[j] == QLatin1Char('?') || m[j] == n[i])) {
            ++i;
            ++j;
        } else if (j < m.size() && m[j] == QLatin1Char('*')) {
            starJ = j++;
            starI = i;
        } else if (starJ >= 0) {
            // Let the last star take one more character and try again from there.
            j = starJ + 1;
            // With mask "a*c" and name "abcc", the star first takes "b", the first "c" ends the
            // mask too early, and the star retakes "bc" to match.
            i = ++starI;
        } else {
            return false;
        }
    }
    while (j < m.size() && m[j] == QLatin1Char('*')) ++j;
    return j == m.size();
}

}  // namespace vcl
