/*
 * Reads an XML feed of rss, channel and item elements and picks one release to offer. read()
 * parses the body and starts a Walk at the document; each level hands its matching children down
 * to walkItem(), which either fills the offer, ending the whole walk, or passes the item by. The
 * first suitable item in document order wins, even if a later one has a higher version.
 */
#include "update/UpdateFeed.h"

#include "document/TextForms.h"
#include "update/VersionCompare.h"

#include <QDomDocument>
#include <algorithm>

namespace UpdateFeed {
namespace {

// Compares what follows the last colon, so "sparkle:releaseNotesLink" matches "releaseNotesLink"
// under any prefix. Without a colon lastIndexOf() gives -1, and the whole name is compared from 0.
bool hasLocalName(const QDomNode& node, QStringView name) {
    if (!node.isElement())
        return false;
    // Held in a variable because the view below points into it.
    const QString qualified = node.nodeName();
    const QStringView local = QStringView(qualified).mid(qualified.lastIndexOf(u':') + 1);
    return local.compare(name, Qt::CaseInsensitive) == 0;
}

// Hands each child named `name` to `visit` in document order until one offers a release.
template <typename Visit> bool walkChildren(const QDomNode& parent, QStringView name, Visit visit) {
    const QDomNodeList children = parent.childNodes();
    for (int i = 0; i < children.size(); ++i) {
        const QDomNode child = children.at(i);
        if (hasLocalName(child, name) && visit(child.toElement()))
            return true;
    }
    return false;
}

// The state of one walk. It refers to the caller's strings, so it must not outlive the read() call
// that makes it.
struct Walk {
    const QString& running;
    const QString& language;
    const QString& skipped;
    UpdateOffer offer;
    // Why the first refused version was refused; later refusals do not replace it, and it is
    // reported even when another item is offered.
    QString passedOver;

    bool walkItem(const QDomElement& item) {
        const QDomElement enclosure = FindChild(item, u"enclosure");
        if (enclosure.isNull())
            return false;
        const QString version = versionOf(enclosure);
        // Checked before any comparison, so a refused version never reaches VersionCompare.
        if (const QString refusal = versionRefusal(version); !refusal.isEmpty()) {
            if (passedOver.isEmpty())
                passedOver = refusal;
            return false;
        }
        if (!VersionCompare::isOffered(running, version))
            return false;
        // A skipped version acts like a second running version: only what would be offered to a
        // program running it gets through.
        if (!skipped.isEmpty() && !VersionCompare::isOffered(skipped, version))
            return false;
        offer.version = version;
        offer.releaseNotesUrl = FindDescriptionURL(item, language);
        offer.downloadUrl = enclosure.attribute(QStringLiteral("urlWin64"));
        offer.length = TextForms::readInteger(enclosure.attribute(QStringLiteral("lengthWin64")));
        offer.checksum = enclosure.attribute(QStringLiteral("MD5Win64"));
        return true;
    }
    bool WalkChannel(const QDomElement& channel) {
        return walkChildren(channel, u"item", [this](const QDomElement& e) { return walkItem(e); });
    }
    bool WalkRSS(const QDomElement& rss) {
        return walkChildren(rss, u"channel",
                            [this](const QDomElement& e) { return WalkChannel(e); });
    }
    bool WalkXML(const QDomDocument& document) {
        return walkChildren(document, u"rss", [this](const QDomElement& e) { return WalkRSS(e); });
    }
};

} // namespace

FeedReading read(const QByteArray& body, const QString& runningVersion, const QString& language,
                 const QString& skippedVersion) {
    QDomDocument document;
    // Qualified names are kept as written: attributes are looked up by them.
    if (!document.setContent(body, false))
        return {FeedReading::NotXml, {}, {}};
    Walk walk{runningVersion, language, skippedVersion, {}, {}};
    if (!walk.WalkXML(document))
        return {FeedReading::NothingNewer, {}, walk.passedOver};
    return {FeedReading::Offered, walk.offer, walk.passedOver};
}

// A short version that is missing or only blanks gives way to sparkle:version. Unlike element
// names, these attributes are found only under exactly this prefix.
QString versionOf(const QDomElement& enclosure) {
    QString version = enclosure.attribute(QStringLiteral("sparkle:shortVersionString")).trimmed();
    if (version.isEmpty())
        version = enclosure.attribute(QStringLiteral("sparkle:version")).trimmed();
    return version;
}

// Gives the reason for the log, or an empty string when the version may be used. An empty version
// has nothing to refuse and passes here.
QString versionRefusal(const QString& version) {
    // The log shows what it refuses, but no more of it than a version may hold.
    const bool tooLong = version.size() > MaximumVersionLength;
    const QString shown = u'"' + version.first(std::min(version.size(), MaximumVersionLength)) +
                          (tooLong ? QStringLiteral("...\"") : QStringLiteral("\""));
    // All three values go into one arg() call, so a "%2" inside the feed's text is not taken for a
    // placeholder.
    if (tooLong)
        return QStringLiteral("The feed's version %1 is no version: it has %2 characters, more "
                              "than %3.")
            .arg(shown, QString::number(version.size()), QString::number(MaximumVersionLength));
    for (qsizetype i = 0; i < version.size(); ++i) {
        char32_t code = version[i].unicode();
        // A character beyond 16 bits is judged as a whole: D83D DE00 becomes 1F600 and the index
        // skips its second half. Judged singly, each half would count as a surrogate and be
        // refused.
        if (QChar::isHighSurrogate(code) && i + 1 < version.size() &&
            version[i + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(version[i], version[i + 1]);
            ++i;
        }
        switch (QChar::category(code)) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Other_Surrogate: // one of a pair alone
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            return QStringLiteral("The feed's version %1 is no version: it holds a control or "
                                  "format character.")
                .arg(shown);
        default:
            break;
        }
    }
    return {};
}

// Looks at direct children only and takes the first match; a null element means there was none.
QDomElement FindChild(const QDomNode& node, QStringView localName) {
    const QDomNodeList children = node.childNodes();
    for (int i = 0; i < children.size(); ++i) {
        if (hasLocalName(children.at(i), localName))
            return children.at(i).toElement();
    }
    return {};
}

QString GetTextChild(const QDomNode& node) {
    const QDomNodeList children = node.childNodes();
    for (int i = 0; i < children.size(); ++i) {
        if (children.at(i).nodeType() == QDomNode::TextNode)
            return children.at(i).nodeValue();
    }
    return {};
}

// The first link without a language, or with the wanted one, is returned at once; otherwise the
// first nonempty text in another language serves. For "de", links marked "fr" then "de" give the
// second, and "fr" alone gives the French one. The whole tag is compared, so "de-AT" does not
// match "de".
QString FindDescriptionURL(const QDomElement& item, const QString& language) {
    QString fallback;
    const QDomNodeList children = item.childNodes();
    for (int i = 0; i < children.size(); ++i) {
        const QDomNode child = children.at(i);
        if (!hasLocalName(child, u"releaseNotesLink"))
            continue;
        const QString lang = child.toElement().attribute(QStringLiteral("xml:lang"));
        if (lang.isEmpty() || lang.compare(language, Qt::CaseInsensitive) == 0)
            return GetTextChild(child);
        if (fallback.isEmpty())
            fallback = GetTextChild(child);
    }
    return fallback;
}

} // namespace UpdateFeed
