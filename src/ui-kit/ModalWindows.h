#pragma once

#include <functional>

class QDialog;

// Runs the application's own windows (About, What's New) modally. Tests replace the runner so that
// no nested event loop waits for a person.
class ModalWindows {
public:
    using Runner = std::function<void(QDialog&)>;

    // Returns when the window has closed.
    static void run(QDialog& window);
    // An empty runner restores the plain modal loop.
    static void setRunner(Runner runner);
};
