#include "document/DocumentReadAhead.h"
#include "shell/App.h"
#include "shell/FileTypes.h"

#include <QFile>
#include <QFileInfo>

int main(int argc, char** argv) {
    // Early start-up: the declared file types exist before the application object.
    FileTypes::_InitFileTypes();
    // A document named on the command line is read while the application and its window are
    // built; the open at the end of the start takes what was read.
    if (argc == 2)
        DocumentReadAhead::start(QFileInfo(QFile::decodeName(argv[1])).absoluteFilePath());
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
