#pragma once

#include <memory>

// An external update framework carried beside the program, which would take checking,
// downloading and installing over. None exists on this platform: loading reports it absent,
// and the checker then runs its own checks.
class ExternalUpdater {
public:
    virtual ~ExternalUpdater() = default;

    virtual void setAutomaticallyDownloadsUpdates(bool on) = 0;
    virtual void setAutomaticallyChecksForUpdates(bool on) = 0;
    virtual bool automaticallyChecksForUpdates() const = 0;
    virtual void checkForUpdatesInBackground() = 0;
    // The interactive check, with the framework's own windows.
    virtual void checkForUpdates() = 0;

    // The framework when the program carries it and it loads; null when absent.
    static std::unique_ptr<ExternalUpdater> load();
};
