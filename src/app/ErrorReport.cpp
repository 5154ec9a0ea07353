#include "app/ErrorReport.h"

#include "preferences/KeyValueStore.h"
#include "quarnix/BuildSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <memory>
#include <typeinfo>

namespace {
// The stacks of the last few throws on this thread, by the thrown object. A report is made
// where an error is caught, long after the stack of the place that threw it has unwound.
struct ThrowRecord {
    const void* object = nullptr;
    std::array<void*, 64> frames{};
    int count = 0;
};
thread_local std::array<ThrowRecord, 8> recentThrows;
thread_local std::size_t throwCount = 0;

[[gnu::noinline]] void recordThrow(const void* object) {
    ThrowRecord& record = recentThrows[throwCount++ % recentThrows.size()];
    record.object = object;
    record.count = backtrace(record.frames.data(), static_cast<int>(record.frames.size()));
}

// Frames 0 and 1 are recordThrow and the throw hook; the thrower follows.
constexpr int HookFrames = 2;

const ThrowRecord* throwOf(const void* object) {
    for (const ThrowRecord& record : recentThrows)
        if (record.object == object && record.count > 0)
            return &record;
    return nullptr;
}

const ThrowRecord* latestThrow() {
    if (throwCount == 0)
        return nullptr;
    return &recentThrows[(throwCount - 1) % recentThrows.size()];
}

QString demangle(const char* mangled) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> plain(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    return QString::fromUtf8(status == 0 && plain ? plain.get() : mangled);
}

// "binary(symbol+0x12) [0x...]" -> "symbol+0x12" demangled where possible.
QString readableFrame(const char* frame) {
    const QString line = QString::fromUtf8(frame);
    const qsizetype open = line.indexOf(u'(');
    const qsizetype plus = line.indexOf(u'+', open);
    if (open < 0 || plus <= open + 1)
        return line;
    const QByteArray symbol = line.mid(open + 1, plus - open - 1).toUtf8();
    return demangle(symbol.constData()) + line.mid(plus, line.indexOf(u')', plus) - plus);
}
} // namespace

// Every C++ throw passes through here first to note its stack, then goes on as usual.
namespace __cxxabiv1 {
extern "C" void __cxa_throw(void* object, std::type_info* type, void (*destructor)(void*)) {
    recordThrow(object);
    using Throw = void (*)(void*, std::type_info*, void (*)(void*));
    static const auto runtimeThrow = reinterpret_cast<Throw>(dlsym(RTLD_NEXT, "__cxa_throw"));
    runtimeThrow(object, type, destructor);
    __builtin_unreachable();
}
} // namespace __cxxabiv1

namespace {
QStringList readableStack(void* const* frames, int count, int skip) {
    std::unique_ptr<char*, decltype(&std::free)> symbols(backtrace_symbols(frames, count),
                                                         &std::free);
    QStringList stack;
    for (int i = skip; symbols && i < count; ++i)
        stack.append(readableFrame(symbols.get()[i]));
    return stack;
}

QStringList stackOf(const ThrowRecord& record) {
    QStringList stack = readableStack(record.frames.data(), record.count, HookFrames);
    // A library that wraps the runtime's throw as well (a sanitizer, a profiler) adds its own
    // frame between the hook and the thrower.
    while (!stack.isEmpty() && stack.constFirst().startsWith(QLatin1String("__cxa_throw")))
        stack.removeFirst();
    return stack;
}
} // namespace

QString ErrorDetails::text() const {
    QString details = typeName + u'\n' + QStringLiteral("Stack:\n");
    for (const QString& entry : stack)
        details += entry + u'\n';
    return details;
}

QString ErrorDetails::reportPath() {
    return QFileInfo(SettingsStore::userFile()).dir().filePath(QStringLiteral("ErrorReport.log"));
}

bool ErrorDetails::keep(const QString& path) const {
    const QByteArray details = text().toUtf8();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    // commit() does not see a failure of the bytes it still holds: on a full disk it would put
    // an empty report in place of the earlier one. They are flushed and checked first.
    const bool written = file.open(QIODevice::WriteOnly) &&
                         file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) &&
                         file.write(details) == details.size() && file.flush() && file.commit();
    if (!written)
        file.cancelWriting();
    const QByteArray where = QFile::encodeName(QDir::toNativeSeparators(path));
    const QByteArray kept =
        written ? " (also kept in " + where + ")" : " (it could not be kept in " + where + ")";
    std::fprintf(stderr, "Quarnix ended on an unexpected error%s:\n%s", kept.constData(),
                 details.constData());
    std::fflush(stderr);
    return written;
}

QString ErrorDetails::message() {
    return QStringLiteral("Oops! This is embarrassing.  I have encountered an unexpected error and "
                          "need to quit.\n") +
           QStringLiteral("The details below have been copied to your Clipboard. If you would "
                          "like to contact Support, create an email to ") +
           QString::fromUtf8(BuildSettings::supportEmail) +
           QStringLiteral(" and copy the Clipboard. Sorry\n");
}

QString ErrorDetails::keptLine(bool kept, const QString& path) {
    const QString file = QDir::toNativeSeparators(path);
    return kept ? QStringLiteral("The details are also kept in %1").arg(file)
                : QStringLiteral("The details could not be kept in %1").arg(file);
}

ErrorDetails ErrorDetails::fromException(const std::exception& error) {
    // The thrown object itself, whatever base it was caught as.
    const ThrowRecord* thrown = throwOf(dynamic_cast<const void*>(&error));
    return {demangle(typeid(error).name()), thrown ? stackOf(*thrown) : currentStack(2)};
}

ErrorDetails ErrorDetails::fromUnknown() {
    // Which object is being handled is not known here: the latest throw is the likely one.
    const std::type_info* type = abi::__cxa_current_exception_type();
    const ThrowRecord* thrown = latestThrow();
    return {type ? demangle(type->name()) : QStringLiteral("unknown"),
            thrown ? stackOf(*thrown) : currentStack(2)};
}

QStringList ErrorDetails::currentStack(int skip) {
    void* frames[64];
    const int count = backtrace(frames, 64);
    return readableStack(frames, count, skip);
}
