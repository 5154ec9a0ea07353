// The yardstick for start-up: a plain Qt window with what the main window shows at rest (a
// menu bar, a toolbar of eleven text buttons, a list and a status line), at the same size.
// With "--bare" it shows an empty window instead.
#include <QApplication>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (app.arguments().contains(QStringLiteral("--bare"))) {
        QWidget window;
        window.resize(1280, 720);
        window.show();
        return app.exec();
    }
    QMainWindow window;
    for (const char* title : {"File", "Edit", "Clock", "Window", "Help"}) {
        QMenu* menu = window.menuBar()->addMenu(QString::fromLatin1(title));
        for (int i = 1; i <= 6; ++i)
            menu->addAction(QStringLiteral("%1 command %2").arg(QString::fromLatin1(title)).arg(i));
    }
    QToolBar* toolbar = window.addToolBar(QStringLiteral("Main"));
    toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (const char* text : {"New", "Open", "Save", "Add", "Edit", "Delete", "Insert", "Copy",
                             "Add Logo", "Properties", "PDF"})
        toolbar->addAction(QString::fromLatin1(text));
    auto* list = new QListWidget;
    window.setCentralWidget(list);
    window.statusBar()->showMessage(QStringLiteral("ClockName: Untitled   Duration: 00:00"));
    window.resize(1280, 720);
    window.show();
    return app.exec();
}
