/*
 * Shows a dialog through one shared, replaceable runner, and falls back to its own exec() while
 * that is empty.
 */
#include "ui-kit/ModalWindows.h"

#include <QDialog>

namespace {
ModalWindows::Runner& replacement() {
    static ModalWindows::Runner runner;
    return runner;
}
} // namespace

void ModalWindows::run(QDialog& window) {
    if (replacement())
        replacement()(window);
    else
        window.exec();
}

void ModalWindows::setRunner(Runner runner) {
    replacement() = std::move(runner);
}
