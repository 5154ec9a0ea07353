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
    // The dialog's message, naming the support address of this build.
    static QString message();

    // Details of a caught exception, with the stack of the place that threw it (where that
    // is known; else the stack of the place that caught it).
    static ErrorDetails fromException(const std::exception& error);
    // The same for an exception of any other type being handled.
    static ErrorDetails fromUnknown();
    static QStringList currentStack(int skip = 1);
};
