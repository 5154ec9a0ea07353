#pragma once

#include "ui-kit/OneWindow.h"
#include "ui-kit/WebPageViewer.h"
#include "update/NetworkModule.h"

#include <QDialog>
#include <QUrl>
#include <functional>

class QCheckBox;
class QPushButton;

// The What's New window: the web page about this version. At start-up it offers a box to stop
// showing itself for this build; from the menu it never does.
class dlgNew : public QDialog, public OneWindow<dlgNew> {
    Q_OBJECT
public:
    static constexpr QSize DesignSize{836, 576};
    // Fetches a page and hands its HTML to `deliver` later, or no HTML when the fetch fails.
    using PageSource =
        std::function<void(const QUrl& url, QObject* owner, NetworkModule::PageDelivery deliver)>;

    // Shows the window modally, `fromMenu` telling whether the menu command opened it.
    static void ShowModal(bool fromMenu);
    // The start-up form: the plain modal show, which offers the box.
    static void ShowModal();

    // Where the page comes from: HTTPS by default; tests hand in local pages.
    static void setPageSource(PageSource source);
    static QUrl pageUrl();

    bool menuCalled = false;
    WebPageViewer* HTMLViewer1 = nullptr;
    QCheckBox* cbShow = nullptr;
    QPushButton* btnClose = nullptr;

    void Event_Open();
    void Event_Activate();
    void btnClose_Action();
    // A link on the page: resolved against the page's address; only https leaves for the browser.
    void HTMLViewer1_LinkClicked(const QUrl& link);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class OneWindow<dlgNew>;
    dlgNew();
    static void run();
};
