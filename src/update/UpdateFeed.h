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
};

// The update feed: an RSS channel with one item per release. Elements are known by their local
// name (any prefix, any letter case); attributes by their qualified name exactly.
namespace UpdateFeed {

// Reads the feed and finds the first item in document order that is newer than the running
// version (not the highest one). `language` chooses among the release-notes links. A version
// the user skipped is passed over, with every release not newer than it; empty skips none.
FeedReading read(const QByteArray& body, const QString& runningVersion, const QString& language,
                 const QString& skippedVersion = {});

// The node's first child element whose local name is `localName`, or a null element.
QDomElement FindChild(const QDomNode& node, QStringView localName);
// The value of the node's first plain text child (a CDATA section does not count), untrimmed.
QString GetTextChild(const QDomNode& node);
// The release-notes link of an item: the first without a language or in `language`; else the
// first non-empty link in another language; else empty.
QString FindDescriptionURL(const QDomElement& item, const QString& language);

} // namespace UpdateFeed
