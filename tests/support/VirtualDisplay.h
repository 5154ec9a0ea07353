#pragma once

// An X server of the test's own (Xvfb) and a connection to it, both ended with the object. The
// server picks a free display and names it: runs side by side never meet.
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <cstdlib>
#include <xcb/xcb.h>

class VirtualDisplay {
public:
    // Starts a server with one screen of `size` ("1366x768") and connects to it; false when
    // either fails.
    bool start(const QString& size) {
        server.setProgram(QStringLiteral("Xvfb"));
        server.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"),
                             QStringLiteral("-screen"), QStringLiteral("0"), size + "x24",
                             QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        server.start();
        if (!server.waitForStarted(10000))
            return false;
        QByteArray number;
        while (!number.contains('\n') && server.waitForReadyRead(10000))
            number += server.readAllStandardOutput();
        if (!number.contains('\n'))
            return false;
        displayName = ':' + number.trimmed();
        xcb = xcb_connect(displayName.constData(), nullptr);
        if (xcb_connection_has_error(xcb))
            return false;
        rootWindow = xcb_setup_roots_iterator(xcb_get_setup(xcb)).data->root;
        return true;
    }

    ~VirtualDisplay() {
        if (xcb)
            xcb_disconnect(xcb);
        server.terminate();
        if (!server.waitForFinished(5000))
            server.kill();
        server.waitForFinished(5000);
    }

    // ":" and the display's number, as DISPLAY takes it.
    const QByteArray& name() const { return displayName; }
    xcb_connection_t* connection() const { return xcb; }
    xcb_window_t root() const { return rootWindow; }

    // The atom of `atomName`; with `onlyIfExists`, none when no client has named it yet.
    xcb_atom_t atom(const char* atomName, bool onlyIfExists = false) const {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            xcb, xcb_intern_atom(xcb, onlyIfExists, uint16_t(qstrlen(atomName)), atomName),
            nullptr);
        const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return found;
    }

private:
    QProcess server;
    QByteArray displayName;
    xcb_connection_t* xcb = nullptr;
    xcb_window_t rootWindow = 0;
};
