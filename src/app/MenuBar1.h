#pragma once

#include "app/Command.h"

#include <QMenuBar>
#include <utility>
#include <vector>

class CommandActions;
class QAction;
class QMenu;

// The application's menu bar: File, Edit, Clock and Help, laid out from the main window's
// command actions and the bar's own Edit and Quit items. Items are found by name. Before a menu
// opens and before a shortcut is matched, the items are brought up to date: the Edit items
// follow what the focused text control can do, and the window sets the items that need a clock.
class MenuBar1 : public QMenuBar {
    Q_OBJECT
public:
    // What an Edit item does to the focused text control.
    enum class EditCommand { Undo, Cut, Copy, Paste, Clear, SelectAll };

    explicit MenuBar1(const CommandActions& commands, QWidget* parent = nullptr);

    // Each builds its menu and appends it to the bar.
    void FileMenu();
    void EditMenu();
    void mnuClock();
    void mnuHelp();

    // The item (or menu's item) with that name anywhere in the bar, or null.
    QAction* item(const QString& name) const;
    // The menu with that name (a menu of the bar or a submenu), or null.
    QMenu* menu(const QString& name) const;
    // Off for the items that need an open clock: they are the window's to enable.
    bool isAutoEnabled(const QString& name) const;
    // The items that are not automatically enabled, in menu order.
    QList<QAction*> clockItems() const;

    // Brings every item's enabled state up to date.
    void updateItems();

signals:
    // The items are being brought up to date; the window sets those that need a clock.
    void updatingItems();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum Enabling { Automatic, NeedsClock };
    QMenu* addMenu(const char* name, const char* caption);
    QMenu* addSubmenu(QMenu* parent, const char* name, const char* caption, Enabling enabling);
    void addCommand(QMenu* menu, Command command, Enabling enabling = Automatic);
    QAction* addItem(QMenu* menu, const char* name, const char* caption, const char* shortcut);
    void addEditItem(QMenu* menu, EditCommand command, const char* name, const char* caption,
                     const char* shortcut);
    void addSeparator(QMenu* menu, const char* name);
    // Every menu and item of the bar, in menu order.
    QList<QAction*> allItems() const;

    const CommandActions& commands;
    std::vector<std::pair<QAction*, EditCommand>> editItems;
};
