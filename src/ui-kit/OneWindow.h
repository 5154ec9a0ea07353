#pragma once

#include <QPointer>
#include <utility>

// A window that exists at most once: the first reference creates it, closing destroys it
// (Qt::WA_DeleteOnClose), and the next reference creates a fresh one.
template <typename Window> class OneWindow {
public:
    // The one window, created (and opened) on first use. A window that is handed what it
    // edits is created by instanceFor() only; until then it has no instance.
    static Window& instance() {
        if constexpr (requires { new Window(); }) {
            if (!one)
                one = new Window();
        }
        Q_ASSERT(one);
        return *one;
    }
    // The one window, created on first use with what it is handed.
    template <typename... Args> static Window& instanceFor(Args&&... args) {
        if (!one)
            one = new Window(std::forward<Args>(args)...);
        return *one;
    }
    static bool exists() { return !one.isNull(); }
    // Ends the window at once, where it is not closed the usual way.
    static void endInstance() { delete one.data(); }

private:
    inline static QPointer<Window> one;
};
