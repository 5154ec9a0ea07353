#include "update/UpdateFeed.h"

#include "document/TextForms.h"
#include "update/VersionCompare.h"

#include <QDomDocument>

namespace UpdateFeed {
namespace {

bool hasLocalName(const QDomNode& node, QStringView name) {
    if (!node.isElement())
        return false;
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

struct Walk {
    const QString& running;
    const QString& language;
    const QString& skipped;
    UpdateOffer offer;

    bool walkItem(const QDomElement& item) {
        const QDomElement enclosure = FindChild(item, u"enclosure");
        if (enclosure.isNull())
            return false;
        QString version = enclosure.attribute(QStringLiteral("sparkle:shortVersionString"));
        if (version.isEmpty())
            version = enclosure.attribute(QStringLiteral("sparkle:version"));
        if (!VersionCompare::isOffered(running, version))
            return false;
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
        return {FeedReading::NotXml, {}};
    Walk walk{runningVersion, language, skippedVersion, {}};
    if (!walk.WalkXML(document))
        return {FeedReading::NothingNewer, {}};
    return {FeedReading::Offered, walk.offer};
}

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
