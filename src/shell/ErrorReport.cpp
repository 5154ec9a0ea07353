/*
 * Turns an exception into a readable report: its type name and a call stack, plus the message
 * shown to the user. The two factory functions find the type, with or without a std::exception at
 * hand, and both take the stack from currentStack, which cleans up each frame through demangle.
 */
#include "shell/ErrorReport.h"

#include "quarnix/BuildSettings.h"

#include <cstdlib>
#include <cxxabi.h>
#include <execinfo.h>
#include <memory>
#include <typeinfo>

namespace {
QString demangle(const char* mangled) {
    int status = 0;
    // Given no buffer, __cxa_demangle allocates one with malloc, hence std::free. On failure the
    // mangled name is returned unchanged.
    std::unique_ptr<char, decltype(&std::free)> plain(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    return QString::fromUtf8(status == 0 && plain ? plain.get() : mangled);
}

// "binary(symbol+0x12) [0x...]" -> "symbol+0x12" demangled where possible.
QString readableFrame(const char* frame) {
    const QString line = QString::fromUtf8(frame);
    const qsizetype open = line.indexOf(u'(');
    const qsizetype plus = line.indexOf(u'+', open);
    // Without a symbol the line is kept whole: in "app(+0x12)" the bracket is at 3 and the plus at
    // 4, so 4 <= 3 + 1 holds.
    if (open < 0 || plus <= open + 1)
        return line;
    const QByteArray symbol = line.mid(open + 1, plus - open - 1).toUtf8();
    return demangle(symbol.constData()) + line.mid(plus, line.indexOf(u')', plus) - plus);
}
} // namespace

QString ErrorDetails::text() const {
    QString details = typeName + u'\n' + QStringLiteral("Stack:\n");
    for (const QString& entry : stack)
        details += entry + u'\n';
    return details;
}

// Tells the user that the details are already on the clipboard, so the caller must copy them
// before showing this.
QString ErrorDetails::message() {
    return QStringLiteral("Oops! This is embarrassing.  I have encountered an unexpected error and "
                          "need to quit.\n") +
           QStringLiteral("The details below have been copied to your Clipboard. If you would "
                          "like to contact Support, create an email to ") +
           QString::fromUtf8(BuildSettings::supportEmail) +
           QStringLiteral(" and copy the Clipboard. Sorry\n");
}

// typeid on the reference gives the thrown object's actual type, such as std::runtime_error. The
// stack is that of this call, not of the throw, and the 2 leaves out the frames of currentStack
// and this function.
ErrorDetails ErrorDetails::fromException(const std::exception& error) {
    return {demangle(typeid(error).name()), currentStack(2)};
}

ErrorDetails ErrorDetails::fromUnknown() {
    // Null when no exception is being handled.
    const std::type_info* type = abi::__cxa_current_exception_type();
    return {type ? demangle(type->name()) : QStringLiteral("unknown"), currentStack(2)};
}

QStringList ErrorDetails::currentStack(int skip) {
    void* frames[64];
    const int count = backtrace(frames, 64);
    // The strings share one block with the array, so a single free releases them all. If the
    // allocation fails the pointer is null and the stack stays empty.
    std::unique_ptr<char*, decltype(&std::free)> symbols(backtrace_symbols(frames, count),
                                                         &std::free);
    QStringList stack;
    for (int i = skip; symbols && i < count; ++i)
        stack.append(readableFrame(symbols.get()[i]));
    return stack;
}
