/*
 * Shows the release notes page in a fixed-size modal window. Construction lays out the widgets and
 * starts the page load, whose result fills the viewer whenever it arrives. The window is run and
 * its instance ended in one place, whichever way it was opened. Closing with the box ticked stores
 * the current version number in the preferences.
 */
#include "app/dlgNew.h"

#include "app/App.h"
#include "app/WebPages.h"
#include "document/modClock.h"
#include "preferences/Preferences.h"
#include "ui-kit/ModalWindows.h"
#include "ui-kit/TextFit.h"
#include "ui-kit/UiServices.h"
#include "update/NetworkModule.h"
#include "update/TransferEngine.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>

namespace {

constexpr int TransferTimeoutMs = 30000;

// A page larger than release notes need is not shown.
void fetchOverHttps(const QUrl& url, QObject* owner, NetworkModule::PageDelivery deliver) {
    NetworkModule::fetchPage(url, owner, PageMarkup::MaximumPageBytes, TransferTimeoutMs,
                             std::move(deliver));
}

// Returned by reference so that setPageSource() can replace the source; until then the network
// fetch is used.
dlgNew::PageSource& pageSource() {
    static dlgNew::PageSource source = fetchOverHttps;
    return source;
}
} // namespace

void dlgNew::ShowModal(bool fromMenu) {
    // Set before run(), because Event_Activate() reads it once the window becomes active.
    instance().menuCalled = fromMenu;
    run();
}

void dlgNew::ShowModal() {
    run();
}

void dlgNew::run() {
    ModalWindows::run(instance());
    endInstance();
}

void dlgNew::setPageSource(PageSource source) {
    // An empty source restores the network fetch, so the stored one can be called unchecked.
    pageSource() = source ? std::move(source) : PageSource(fetchOverHttps);
}

QUrl dlgNew::pageUrl() {
    return WebPages::whatsNew();
}

dlgNew::dlgNew() {
    setObjectName(QStringLiteral("dlgNew"));
    setWindowTitle(QStringLiteral("What's New"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    setFixedSize(DesignSize);

    HTMLViewer1 = new WebPageViewer(this);
    HTMLViewer1->setObjectName(QStringLiteral("HTMLViewer1"));
    HTMLViewer1->setGeometry(0, 0, 836, 524);
    // Links leave the window for the browser.
    connect(HTMLViewer1, &QTextBrowser::anchorClicked, this, &dlgNew::HTMLViewer1_LinkClicked);

    cbShow = new QCheckBox(QStringLiteral("Do not show again (for this version)."), this);
    cbShow->setObjectName(QStringLiteral("cbShow"));
    cbShow->setGeometry(20, 536, 258, 20);

    btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setGeometry(736, 536, 80, 20);
    btnClose->setDefault(true);
    connect(btnClose, &QPushButton::clicked, this, &dlgNew::btnClose_Action);

    setTabOrder(btnClose, HTMLViewer1);
    setTabOrder(HTMLViewer1, cbShow);
    btnClose->setFocus();
    // In the fonts of this system the box and the button show their whole text.
    setFixedSize(TextFit(this, {}, {}).apply());
    // Comes last, since a page source may deliver at once and needs the finished viewer.
    Event_Open();
}

void dlgNew::Event_Open() {
    // The delivery may come after the window has gone; the guarded pointer is then null and the
    // page is dropped.
    QPointer<WebPageViewer> viewer = HTMLViewer1;
    pageSource()(pageUrl(), this, [viewer](const std::optional<QByteArray>& html) {
        if (!viewer)
            return;
        if (html)
            viewer->showPage(*html);
        else
            viewer->showLoadFailure();
    });
}

void dlgNew::Event_Activate() {
    if (menuCalled) {
        modClock::SendToLog(QStringLiteral("Menu Called True"));
        // Unticked before it is hidden, so btnClose_Action() cannot store a choice the user never
        // saw.
        cbShow->setChecked(false);
        cbShow->hide();
    } else {
        modClock::SendToLog(QStringLiteral("Menu Called False"));
    }
}

void dlgNew::HTMLViewer1_LinkClicked(const QUrl& link) {
    // A link within the page moves the view to its anchor.
    if (link.isRelative() && link.path().isEmpty() && link.hasFragment()) {
        HTMLViewer1->scrollToAnchor(link.fragment());
        return;
    }
    // Relative links are completed from the page's address: "more.html" becomes
    // "/quarnix-whats-new/more.html" on the same host. A target that fails the check below is
    // ignored.
    const QUrl target = pageUrl().resolved(link);
    if (TransferEngine::isHttpsAddress(target))
        UiServices::instance().openWithSystem(target);
}

void dlgNew::btnClose_Action() {
    // An unticked box leaves the stored preference as it was.
    if (cbShow->isChecked())
        Preferences::store().setIntegerValue(QStringLiteral("NewVersionCheck"),
                                             App::instance().NonReleaseVersion);
    done(QDialog::Accepted);
}

bool dlgNew::event(QEvent* event) {
    // This arrives each time the window regains activation, so Event_Activate() must bear being
    // repeated.
    if (event->type() == QEvent::WindowActivate)
        Event_Activate();
    return QDialog::event(event);
}

void dlgNew::keyPressEvent(QKeyEvent* event) {
    // No cancel button: Escape does not close the window.
    if (event->key() == Qt::Key_Escape) {
        // Accepted here, so QDialog never sees the key and does not reject the dialog.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
