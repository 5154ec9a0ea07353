#pragma once

#include <QHash>
#include <QMenuBar>
#include <functional>

class QAction;
class QMenu;

// The application's menu bar: File, Edit, Clock and Help. Items are found by name; commands are
// handlers registered under an item's name (matched without regard to case). Before a menu opens
// and before a shortcut is matched, the items are brought up to date: an automatically enabled
// item is enabled when it can act, every other item starts disabled and only the enabling step
// turns it on.
class MenuBar1 : public QMenuBar {
    Q_OBJECT
public:
    using Handler = std::function<bool()>;

    explicit MenuBar1(QWidget* parent = nullptr);

    // Each builds its menu and appends it to the bar.
    void FileMenu();
    void EditMenu();
    void mnuClock();
    void mnuHelp();

    // The item (or menu's item) with that name anywhere in the bar, or null.
    QAction* item(const QString& name) const;
    // The menu with that name (a menu of the bar or a submenu), or null.
    QMenu* menu(const QString& name) const;
    bool isAutoEnabled(const QString& name) const;

    void registerHandler(const QString& name, Handler handler);
    bool hasHandler(const QString& name) const;
    // Runs the item's command; false when nothing handled it.
    bool runCommand(const QString& name);

    // Runs after the automatic enabling, to enable the items that depend on the window's state.
    std::function<void()> enableItems;
    // Brings every item's enabled state up to date.
    void updateItems();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Row {
        const char* name;
        const char* caption;
        const char* shortcut; // "Ctrl+N"; empty for none
        bool autoEnabled;
    };
    QMenu* addMenu(const char* name, const char* caption);
    void addRows(QMenu* parent, std::initializer_list<Row> rows);
    void itemChosen(QAction* action);

    QHash<QString, Handler> handlers; // by lower-case item name
};
