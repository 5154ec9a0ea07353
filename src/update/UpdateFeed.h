#pragma once

#include <QByteArray>
#include <QDomElement>
#include <QString>

// One release as the update feed announces it.
struct UpdateOffer {
    QString version;
    QString releaseNotesUrl; // may be empty
    QString downloadUrl;     // may be empty
    qint64 length = 0;       // installer size in bytes
    QString checksum;        // MD5 as hexadecimal text; may be empty
};

// What reading a feed came to.
struct FeedReading {
    enum Outcome { NotXml, NothingNewer, Offered };
    Outcome outcome = NothingNewer;
    UpdateOffer offer; // only for Offered
    // Why an item was passed over for its version text, the first such one (empty when none
    // was), as the log may say it: a short text whatever the feed holds.
    QString passedOver;
};

// The update feed: an RSS channel with one item per release. Elements are known by their local
// name (any prefix, any letter case); attributes by their qualified name exactly.
namespace UpdateFeed {

// Reads the feed and finds the first item in document order that is newer than the running
// version (not the highest one); an item whose version text no release carries is passed over.
// `language` chooses among the release-notes links. A version the user skipped is passed over,
// with every release not newer than it; empty skips none.
FeedReading read(const QByteArray& body, const QString& runningVersion, const QString& language,
                 const QString& skippedVersion = {});

// No release carries a version text longer than this; the update window's line that names the
// new version and the running one holds it whole.
constexpr qsizetype MaximumVersionLength = 40;

// The version text of an enclosure without the blanks and line ends around it, which an XML
// writer may put there.
QString versionOf(const QDomElement& enclosure);
// Why `version` is a text that no release carries: longer than MaximumVersionLength, or with a
// control, format or separator character in it (a line break, a direction override...), which
// would hide what the update window says. Empty when it may be one.
QString versionRefusal(const QString& version);

// The node's first child element whose local name is `localName`, or a null element.
QDomElement FindChild(const QDomNode& node, QStringView localName);
// The value of the node's first plain text child (a CDATA section does not count), untrimmed.
QString GetTextChild(const QDomNode& node);
// The release-notes link of an item: the first without a language or in `language`; else the
// first non-empty link in another language; else empty.
QString FindDescriptionURL(const QDomElement& item, const QString& language);

} // namespace UpdateFeed
