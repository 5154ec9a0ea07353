#pragma once

#include <QString>
#include <QStringList>
#include <exception>

// What the unhandled-error report shows and copies: the error's type and the call stack.
struct ErrorDetails {
    QString typeName;
    QStringList stack;

    // The type name, "Stack:", then one line per stack entry; every line ends with "\n".
    QString text() const;
    // Puts the text where it outlives the process and the clipboard: on standard error and
    // into the report file at `path`, which it replaces. A report that cannot be written whole
    // leaves the earlier file as it was, standard error says so, and false comes back.
    bool keep(const QString& path = reportPath()) const;
    // The report file, beside Updater.log next to the user's settings file.
    static QString reportPath();
    // The dialog's message, naming the support address of this build.
    static QString message();
    // The line below the details in the dialog: the file that keeps them, or that could not.
    static QString keptLine(bool kept, const QString& path = reportPath());

    // Details of a caught exception, with the stack of the place that threw it (where that
    // is known; else the stack of the place that caught it).
    static ErrorDetails fromException(const std::exception& error);
    // The same for an exception of any other type being handled.
    static ErrorDetails fromUnknown();
    static QStringList currentStack(int skip = 1);
};
