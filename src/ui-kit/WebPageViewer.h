#pragma once

#include "ui-kit/PageMarkup.h"

#include <QCoreApplication>
#include <QTextBrowser>
#include <QTextDocument>

// Shows a page we fetched from the web. Nothing the page names is loaded, neither from the
// network nor from this computer, and a link does not open in the viewer: it reaches the
// owner through `anchorClicked`, which decides where it may go.
class WebPageViewer : public QTextBrowser {
public:
    explicit WebPageViewer(QWidget* parent = nullptr) : QTextBrowser(parent) {
        setOpenLinks(false);
        setDocument(new PageDocument(this));
    }
    QVariant loadResource(int, const QUrl&) override { return {}; }

    // The page through its few plain tags (PageMarkup), so that no page, however long or deep,
    // holds the window while it is laid out.
    void showPage(QByteArrayView page) { setHtml(PageMarkup::simplified(page)); }
    // A page that could not be fetched or shown: one line where it would stand.
    void showLoadFailure() { setPlainText(loadFailureText()); }
    static QString loadFailureText() {
        return QCoreApplication::translate("WebPageViewer", "The page could not be loaded.");
    }

private:
    // A document asked for a picture or style sheet its viewer does not give reads local
    // files itself; this one reads nothing.
    class PageDocument : public QTextDocument {
    public:
        using QTextDocument::QTextDocument;

    protected:
        QVariant loadResource(int, const QUrl&) override { return {}; }
    };
};
