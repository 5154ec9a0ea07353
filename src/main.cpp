#include "shell/App.h"

#include <QTimer>

int main(int argc, char** argv) {
    App app(argc, argv);
    try {
        app.start(app.arguments());
    } catch (const std::exception& error) {
        app.Event_UnhandledException(ErrorDetails::fromException(error));
        return 1;
    } catch (...) {
        app.Event_UnhandledException(ErrorDetails::fromUnknown());
        return 1;
    }
    return app.run();
}
