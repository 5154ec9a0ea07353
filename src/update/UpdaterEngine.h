#pragma once

#include "update/ExternalUpdater.h"
#include "update/ProxyRule.h"
#include "update/UpdateFeed.h"

#include <QObject>
#include <QPointer>
#include <chrono>
#include <functional>
#include <memory>

class Transfer;

// The update checker: learns from the update feed whether a newer version exists. It keeps its
// stored values in the application's store, runs at most one check at a time and tells
// what it found by signals; the windows that show it listen.
class UpdaterEngine : public QObject {
    Q_OBJECT
public:
    // A feed longer than this is not a feed: its transfer fails.
    static constexpr qint64 MaximumFeedBytes = 4 * 1024 * 1024;
    // Every transfer of the checker that receives under one byte a second for this long fails;
    // the feed transfer fails too once it has run longer than the time limit. The installer has
    // no time limit: a slow line still brings it.
    static constexpr std::chrono::seconds StallLimit{30};
    static constexpr std::chrono::seconds FeedTimeLimit{120};

    // The one checker of the application.
    static UpdaterEngine& instance();
    explicit UpdaterEngine(QObject* parent = nullptr);
    ~UpdaterEngine() override;

    // "https://" + host (a port may follow it) + "/app-updates/appcast.xml".
    static QString feedAddress(const QString& host);

    // Set before Init (a build's settings; tests put their own).
    QString runningVersion;
    QString certificateBundle;                         // empty: the system's store
    QString logFile;                                   // where a failed transfer leaves its trace
    std::chrono::milliseconds stallLimit = StallLimit; // tests put short ones
    std::chrono::milliseconds feedTimeLimit = FeedTimeLimit;
    std::function<void(ProxySetting&, const QUrl&)> proxySource = ProxyRule::SetSocketProxy;
    std::function<std::unique_ptr<ExternalUpdater>()> loadExternalUpdater = ExternalUpdater::load;

    // Start-up: keeps the feed address and the name shown to the user (an empty name is made
    // from the executable's), hands over to an external framework when there is one, decides
    // whether the start-up check is due, and records that the program has been launched.
    void Init(const QString& url, const QString& appname);
    // The start-up check, when Init found it due; at most once per start.
    void StartupCheck();
    // Check for Updates: the external framework's check, or one of our own at once, which also
    // reports a failure and an up-to-date version.
    void CheckForUpdates();

    // The proxy for a transfer to `address`, as `proxySource` finds it (none without one).
    ProxySetting proxyFor(const QUrl& address) const;
    // A transfer with the checker's options (certificate bundle, proxy, body bound, stall
    // limit), not started.
    Transfer* newTransfer(const QString& url, const ProxySetting& proxy, qint64 bodyLimit) const;

    // Reads a fetched feed and tells what it holds. The checks nobody asked for pass over the
    // version the user skipped until a newer one comes.
    void GotXML(const QByteArray& body, bool askedByUser = false);

    // Stored values, as text in the application's store.
    bool automaticallyCheckForUpdates() const;
    QString LastUpdateVersion() const;
    void setLastUpdateVersion(const QString& version);
    bool SecondLaunchFlag() const;
    void setSecondLaunchFlag(bool launched);
    // The version the user chose to skip; empty when none.
    QString SkippedUpdateVersion() const;
    void setSkippedUpdateVersion(const QString& version);

    // The host part of an address as written ("host:port" keeps its port); empty without "//".
    static QString FindDomainName(const QString& url);
    // The bare host name of a FindDomainName result: no user part, no port, no IPv6 brackets.
    static QString bareHost(const QString& domainName);
    // The name of an executable without ".exe", ".app" and ".debug" (each found once, any case).
    static QString appNameFromExecutable(const QString& fileName);

    // The user's texts.
    static QString kFailedToFindUpdate();
    static QString kLanguage();
    static QString kNewestVersion();

    QString URL;
    QString domainName;
    QString appname;
    std::unique_ptr<ExternalUpdater> updaterRef;
    QPointer<Transfer> CURLForSearchUpdate;

    bool isChecking() const { return checking; }

signals:
    // The first newer release of the feed (its version has been stored as the last offered).
    void updateFound(const UpdateOffer& offer, const QString& appname);
    // The feed was not XML (any check), or could not be fetched (a check the user asked for).
    void checkFailed();
    // A check the user asked for found nothing newer.
    void newestVersionRunning();

private:
    void CheckUpdateMac();
    void SearchUpdate(bool askedByUser);
    void HasInternetConnection(bool hostFound);
    void CURLSearchUpdate();
    void CURLSearchUpdateFinished(Transfer* transfer, int result);
    void endCheck(bool failed);
    QString LoadPrefValue(const QString& key) const;
    void SavePrefValue(const QString& key, const QString& value);

    bool startupCheckDue = false;
    bool checking = false;
    bool asked = false;
};
