// A small program for the error report test: it throws inside an event handler while the
// event loop runs, and prints what the report showed and copied, and what the report file
// (under XDG_CONFIG_HOME) held when the report was shown.
#include "app/App.h"
#include "app/frmMain.h"
#include "preferences/Preferences.h"
#include "support/FakeUiServices.h"
#include "support/ScopedPreferenceStore.h"

#include <QClipboard>
#include <QFile>
#include <QTimer>
#include <cstdio>
#include <stdexcept>

namespace {
struct ProbeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
} // namespace

// Named outside an anonymous namespace, so that the report's stack can name them.
[[gnu::noinline]] void throwFromTheProbe() {
    throw ProbeError("deliberate");
}

class ProbeThrower : public QObject {
protected:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User)
            throwFromTheProbe();
        return QObject::event(e);
    }
};

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    App app(argc, argv);
    MemoryStore store;
    store.setIntegerValue(QStringLiteral("NewVersionCheck"), 1000000);
    ScopedPreferenceStore storeInUse(store);
    FakeUiServices ui;
    ui.onMessage = [](const UiServices::Message& m) {
        QFile report(QFile::decodeName(qgetenv("XDG_CONFIG_HOME")) +
                     QStringLiteral("/FernLark/ErrorReport.log"));
        const QByteArray reported =
            report.open(QIODevice::ReadOnly) ? report.readAll() : QByteArray("(no file)");
        std::printf("TITLE:%s\nICON:%d\nBUTTONS:%s\nMAINVISIBLE:%d\nMESSAGE:%s\nEXPLANATION:%s\n"
                    "CLIPBOARD:%s\nREPORTFILE:%s\nEND\n",
                    qPrintable(m.title), static_cast<int>(m.icon), qPrintable(m.buttons.join(u'|')),
                    frmMain::instance().isVisible() ? 1 : 0, qPrintable(m.message),
                    qPrintable(m.explanation), qPrintable(QGuiApplication::clipboard()->text()),
                    reported.constData());
        std::fflush(stdout);
    };
    app.start(app.arguments());
    ProbeThrower thrower;
    QTimer::singleShot(0, &thrower, [&thrower] {
        QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
    });
    // Should the report not end the loop, this ends it with a code the test rejects.
    QTimer::singleShot(5000, [] { QCoreApplication::exit(7); });
    return app.run();
}
