/*
 * Decides whether a newer release exists and tells listeners by signals. Init must run first: it
 * stores the feed address, gives an external framework the chance to take over and works out
 * whether StartupCheck has anything to do. A check then goes through a host lookup, a feed
 * transfer and GotXML, each step started by the callback of the one before. `checking` admits one
 * check at a time and `asked` remembers whether the user is waiting for its answer; both are
 * cleared before any signal goes out.
 */
#include "update/UpdaterEngine.h"

#include "preferences/Preferences.h"
#include "quarnix/BuildSettings.h"
#include "update/NetworkModule.h"
#include "update/Transfer.h"
#include "update/TransferEngine.h"
#include "update/UpdaterLog.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {
// Becomes null by itself when the application object deletes the checker, so no dangling pointer
// stays behind.
QPointer<UpdaterEngine> theChecker;

const QString AutomaticKey = QStringLiteral("automaticallyChecksForUpdates");
const QString LastVersionKey = QStringLiteral("LastUpdateVersion");
const QString SecondLaunchKey = QStringLiteral("SecondLaunchFlag");
const QString SkippedVersionKey = QStringLiteral("SkippedUpdateVersion");

QString removeFirst(QString text, QLatin1String part) {
    const qsizetype at = text.indexOf(part, 0, Qt::CaseInsensitive);
    if (at >= 0)
        text.remove(at, part.size());
    return text;
}
} // namespace

// Created on first use as a child of the application object, which owns it; that object must
// therefore exist before the first call.
UpdaterEngine& UpdaterEngine::instance() {
    if (!theChecker)
        theChecker = new UpdaterEngine(QCoreApplication::instance());
    return *theChecker;
}

UpdaterEngine::UpdaterEngine(QObject* parent)
    : QObject(parent), runningVersion(QString::fromUtf8(BuildSettings::shortVersion)),
      certificateBundle(QString::fromUtf8(BuildSettings::updateCaFile)),
      logFile(UpdaterLog::defaultPath()) {}

UpdaterEngine::~UpdaterEngine() = default;

QString UpdaterEngine::feedAddress(const QString& host) {
    return QStringLiteral("https://") + host + QStringLiteral("/app-updates/appcast.xml");
}

// The order matters. CheckUpdateMac comes first because a loaded framework rules out the start-up
// check, and the launch flag is read before it is set. On a first launch the flag is not yet
// "true", so no check is due; the next launch finds it and may check.
void UpdaterEngine::Init(const QString& url, const QString& name) {
    URL = url;
    domainName = FindDomainName(url);
    appname =
        name.isEmpty()
            ? appNameFromExecutable(QFileInfo(QCoreApplication::applicationFilePath()).fileName())
            : name;
    CheckUpdateMac();
    startupCheckDue = SecondLaunchFlag() && !updaterRef && automaticallyCheckForUpdates();
    setSecondLaunchFlag(true);
}

void UpdaterEngine::CheckUpdateMac() {
    // A framework that fails while being set up is dropped silently; what was set stays.
    try {
        updaterRef = loadExternalUpdater ? loadExternalUpdater() : nullptr;
        if (!updaterRef)
            return;
        updaterRef->setAutomaticallyDownloadsUpdates(true);
        updaterRef->setAutomaticallyChecksForUpdates(true);
        // The framework is asked for its setting again, so a background check starts only if it
        // reports automatic checks as on.
        if (updaterRef->automaticallyChecksForUpdates())
            updaterRef->checkForUpdatesInBackground();
    } catch (const std::exception&) {
    }
}

void UpdaterEngine::StartupCheck() {
    if (!startupCheckDue)
        return;
    // Cleared before the search, so a second call does nothing even while the first check is still
    // running.
    startupCheckDue = false;
    SearchUpdate(false);
}

void UpdaterEngine::CheckForUpdates() {
    if (updaterRef) {
        updaterRef->checkForUpdates();
        return;
    }
    if (URL.isEmpty()) // never set up: there is no feed to ask
        return;
    SearchUpdate(true);
}

void UpdaterEngine::SearchUpdate(bool askedByUser) {
    // When the user asks during an automatic check, `asked` turns true and the running check
    // reports its result to them. An automatic request never turns it back to false.
    if (checking) {
        // The running check answers for both.
        asked = asked || askedByUser;
        return;
    }
    checking = true;
    asked = askedByUser;
    // Asked in the background: the window never waits for the name service.
    NetworkModule::lookUpHost(bareHost(domainName), this,
                              [this](bool found) { HasInternetConnection(found); });
}

void UpdaterEngine::HasInternetConnection(bool hostFound) {
    if (!hostFound) {
        endCheck(true);
        return;
    }
    CURLSearchUpdate();
}

Transfer* UpdaterEngine::newTransfer(const QString& url, const ProxySetting& proxy,
                                     qint64 bodyLimit) const {
    auto* transfer = new Transfer(url);
    transfer->setProxy(ProxyRule::proxyOption(proxy));
    transfer->setCertificateBundle(certificateBundle);
    transfer->setBodyLimit(bodyLimit);
    // A server that stops sending would otherwise hold the transfer, and what waits on it, for
    // ever.
    transfer->setStallLimit(stallLimit);
    TransferEngine::CURLConfigure(*transfer);
    return transfer;
}

ProxySetting UpdaterEngine::proxyFor(const QUrl& address) const {
    ProxySetting proxy;
    if (proxySource)
        proxySource(proxy, address);
    return proxy;
}

void UpdaterEngine::CURLSearchUpdate() {
    Transfer* transfer = newTransfer(URL, proxyFor(QUrl(URL)), MaximumFeedBytes);
    transfer->setFailureLog(logFile);
    // A feed that trickles would otherwise hold the check, and every later one, for ever.
    transfer->setTimeLimit(feedTimeLimit);
    // Connected before the transfer is run, so its end cannot be missed.
    connect(transfer, &Transfer::finished, this,
            [this, transfer](int result) { CURLSearchUpdateFinished(transfer, result); });
    TransferEngine::instance().CURLRun(transfer);
    CURLForSearchUpdate = transfer;
}

// The result code is ignored: succeeded() alone decides whether the body is read.
void UpdaterEngine::CURLSearchUpdateFinished(Transfer* transfer, int) {
    CURLForSearchUpdate = nullptr;
    if (!transfer->succeeded()) {
        endCheck(true); // the transfer has written the log
        return;
    }
    // The flag is copied and the state cleared before the feed is read. A listener that starts a
    // new check from one of GotXML's signals would otherwise be merged into this finished one and
    // get no answer.
    const bool askedByUser = asked;
    checking = false;
    asked = false;
    GotXML(transfer->body(), askedByUser);
}

// Ends a check that has no feed to read. A failure stays silent unless the user asked.
void UpdaterEngine::endCheck(bool failed) {
    const bool askedByUser = asked;
    checking = false;
    asked = false;
    if (failed && askedByUser)
        emit checkFailed();
}

void UpdaterEngine::GotXML(const QByteArray& body, bool askedByUser) {
    // The user who asks is offered a skipped version too.
    const FeedReading reading = UpdateFeed::read(body, runningVersion, kLanguage(),
                                                 askedByUser ? QString() : SkippedUpdateVersion());
    // A release passed over for its version says nothing to the user: the log says why.
    if (!reading.passedOver.isEmpty())
        UpdaterLog::write(logFile, UpdaterLog::programLine(reading.passedOver.toUtf8()));
    switch (reading.outcome) {
    case FeedReading::NotXml:
        // Unlike a failed fetch, this is reported for automatic checks too.
        emit checkFailed();
        break;
    case FeedReading::NothingNewer:
        if (askedByUser)
            emit newestVersionRunning();
        break;
    case FeedReading::Offered:
        // Stored before the signal, so a listener that reads LastUpdateVersion already sees this
        // offer.
        setLastUpdateVersion(reading.offer.version);
        emit updateFound(reading.offer, appname);
        break;
    }
}

// Anything but "false", in any letter case, counts as on, an empty value included.
bool UpdaterEngine::automaticallyCheckForUpdates() const {
    return LoadPrefValue(AutomaticKey).compare(QLatin1String("false"), Qt::CaseInsensitive) != 0;
}

QString UpdaterEngine::LastUpdateVersion() const {
    return LoadPrefValue(LastVersionKey);
}

void UpdaterEngine::setLastUpdateVersion(const QString& version) {
    SavePrefValue(LastVersionKey, version);
}

// The opposite default to automaticallyCheckForUpdates: anything but "true" counts as not launched
// yet.
bool UpdaterEngine::SecondLaunchFlag() const {
    return LoadPrefValue(SecondLaunchKey).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

void UpdaterEngine::setSecondLaunchFlag(bool launched) {
    SavePrefValue(SecondLaunchKey, launched ? QStringLiteral("true") : QStringLiteral("false"));
}

QString UpdaterEngine::SkippedUpdateVersion() const {
    return LoadPrefValue(SkippedVersionKey);
}

void UpdaterEngine::setSkippedUpdateVersion(const QString& version) {
    SavePrefValue(SkippedVersionKey, version);
}

QString UpdaterEngine::LoadPrefValue(const QString& key) const {
    return Preferences::store().stringForKey(key);
}

void UpdaterEngine::SavePrefValue(const QString& key, const QString& value) {
    KeyValueStore& store = Preferences::store();
    // Every start stores the launch flag: a value already stored is not written to disk again.
    if (store.contains(key) && store.stringForKey(key) == value)
        return;
    store.setStringValue(key, value);
    // Only a SettingsStore is synced at once; for another kind of store the cast gives null and
    // the value is just set.
    if (auto* settings = dynamic_cast<SettingsStore*>(&store))
        settings->sync();
}

// Takes the text between "//" and the next "/": "//host:8080/feed.xml" gives "host:8080". Without
// a later "/" everything to the end is taken.
QString UpdaterEngine::FindDomainName(const QString& url) {
    const qsizetype slashes = url.indexOf(QLatin1String("//"));
    if (slashes < 0)
        return {};
    const qsizetype start = slashes + 2;
    const qsizetype end = url.indexOf(u'/', start);
    return end < 0 ? url.mid(start) : url.mid(start, end - start);
}

// The user part goes first, since it may hold a colon: "user:pw@host:8080" becomes "host:8080",
// then "host". Brackets are handled before the port because an IPv6 address has colons of its own:
// in "[::1]:443" the bracket closes at 4, so three characters from 1 give "::1".
QString UpdaterEngine::bareHost(const QString& domainName) {
    QStringView host(domainName);
    const qsizetype at = host.lastIndexOf(u'@');
    if (at >= 0)
        host = host.mid(at + 1);
    if (host.startsWith(u'[')) {
        const qsizetype close = host.indexOf(u']');
        return (close < 0 ? host.mid(1) : host.mid(1, close - 1)).toString();
    }
    const qsizetype colon = host.indexOf(u':');
    return (colon < 0 ? host : host.left(colon)).toString();
}

// The endings are removed one after another, so "Tool.debug.exe" becomes "Tool.debug" and then
// "Tool".
QString UpdaterEngine::appNameFromExecutable(const QString& fileName) {
    QString name = removeFirst(fileName, QLatin1String(".exe"));
    name = removeFirst(name, QLatin1String(".app"));
    return removeFirst(name, QLatin1String(".debug"));
}

QString UpdaterEngine::kFailedToFindUpdate() {
    return QCoreApplication::translate(
        "UpdaterEngine",
        "An error occurred in retrieving update information. Please try again later.",
        "kFailedToFindUpdate");
}

// The translation supplies the language that release-notes links are matched against; with no
// translation installed the result is "?" itself.
QString UpdaterEngine::kLanguage() {
    return QCoreApplication::translate("UpdaterEngine", "?", "kLanguage");
}

// Returned with %1 and %2 still in place, for the caller to fill.
QString UpdaterEngine::kNewestVersion() {
    return QCoreApplication::translate("UpdaterEngine", "You have the newest version of %1 (%2).",
                                       "kNewestVersion");
}
