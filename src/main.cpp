#include "app/App.h"
#include "document/FileTypes.h"

int main(int argc, char** argv) {
    // Early start-up: the declared file types exist before the application object.
    FileTypes::_InitFileTypes();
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
