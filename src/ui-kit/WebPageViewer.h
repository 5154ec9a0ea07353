#pragma once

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
