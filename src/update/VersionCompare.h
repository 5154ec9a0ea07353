#pragma once

#include <QList>
#include <QString>
#include <QStringView>

// How the update checker compares version texts: as lists of numbers, each spelled by one run of
// ASCII digits; every other character only separates them ("Version 3.0.2 (377)" is 3, 0, 2, 377).
namespace VersionCompare {

// The digit runs of a text as numbers; a run too long for 64 bits saturates at the largest value.
QList<qint64> versionGroups(QStringView text);

// True when the candidate is newer: the first differing group decides after the shorter list is
// filled up with zeros; when all are equal, the candidate must have had more groups.
bool VersionIsNewer(QStringView running, QStringView candidate);

// Whether the feed offers a release: not the running version's own text (ignoring letter case)
// and newer than it.
bool isOffered(QStringView running, QStringView candidate);

} // namespace VersionCompare
