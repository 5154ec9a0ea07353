#pragma once

#include <QPointer>

// A window that exists at most once: the first reference creates it, closing destroys it
// (Qt::WA_DeleteOnClose), and the next reference creates a fresh one.
template <typename Window> class OneWindow {
public:
    // The one window, created (and opened) on first use.
    static Window& instance() {
        if (!one)
            one = new Window();
        return *one;
    }
    static bool exists() { return !one.isNull(); }
    // Shows the window modally; returns when it has closed.
    static void ShowModal() { instance().exec(); }
    // Ends the window at once, where it is not closed the usual way.
    static void endInstance() { delete one.data(); }

private:
    inline static QPointer<Window> one;
};
