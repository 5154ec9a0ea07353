/*
 * Reads version texts as lists of numbers and compares them from the first group on. isOffered()
 * drops a candidate with the running version's own text, then VersionIsNewer() parses both.
 */
#include "update/VersionCompare.h"

#include <limits>

namespace VersionCompare {

QList<qint64> versionGroups(QStringView text) {
    constexpr qint64 Largest = std::numeric_limits<qint64>::max();
    QList<qint64> groups;
    qint64 value = 0;
    bool inGroup = false;
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        if (code >= u'0' && code <= u'9') {
            const int digit = code - u'0';
            // Tested before multiplying, so nothing overflows: for digit 8 the bound is
            // 922337203685477579. A saturated value stays above each bound, so further digits keep
            // it saturated.
            value = value > (Largest - digit) / 10 ? Largest : value * 10 + digit;
            inGroup = true;
        } else if (inGroup) {
            groups.append(value);
            value = 0;
            inGroup = false;
        }
    }
    if (inGroup)
        groups.append(value);
    return groups;
}

bool VersionIsNewer(QStringView running, QStringView candidate) {
    QList<qint64> mine = versionGroups(running);
    QList<qint64> theirs = versionGroups(candidate);
    // Counted before resize() fills up the lists: "3.0" against "3.0.0" compares equal, and 3
    // groups against 2 decide.
    const qsizetype candidateCount = theirs.size();
    const qsizetype runningCount = mine.size();
    const qsizetype n = std::max(runningCount, candidateCount);
    mine.resize(n, 0);
    theirs.resize(n, 0);
    for (qsizetype i = 0; i < n; ++i) {
        if (theirs[i] != mine[i])
            return theirs[i] > mine[i];
    }
    return candidateCount > runningCount;
}

bool isOffered(QStringView running, QStringView candidate) {
    if (candidate.compare(running, Qt::CaseInsensitive) == 0)
        return false;
    return VersionIsNewer(running, candidate);
}

} // namespace VersionCompare
