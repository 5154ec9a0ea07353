#pragma once

#include "app/Command.h"

#include <QObject>
#include <map>

class QAction;

// The main window's commands as the menus offer them: one QAction a command, named, captioned
// and given its shortcut and platform role as its menu item. Choosing one reports its command.
// The toolbar keeps buttons of its own: their names, captions, pictures and enabling differ.
class CommandActions : public QObject {
    Q_OBJECT
public:
    explicit CommandActions(QObject* parent = nullptr);

    // The command's action; null for Edit Item, which only the toolbar offers.
    QAction* action(Command command) const;

signals:
    void triggered(Command command);

private:
    std::map<Command, QAction*> actions;
};
