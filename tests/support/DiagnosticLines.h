#pragma once

#include <QLoggingCategory>
#include <QStringList>

// Collects what the diagnostics category ("quarnix.diagnostics") writes while it lives. Turned
// on, it sets the rule a developer would give in QT_LOGGING_RULES; otherwise the rules stay as
// they are by default.
class DiagnosticLines {
public:
    explicit DiagnosticLines(bool turnedOn) {
        if (turnedOn)
            QLoggingCategory::setFilterRules(QStringLiteral("quarnix.diagnostics.debug=true"));
        sink = &lines;
        previous = qInstallMessageHandler(collect);
    }
    ~DiagnosticLines() {
        qInstallMessageHandler(previous);
        sink = nullptr;
        QLoggingCategory::setFilterRules(QString());
    }
    DiagnosticLines(const DiagnosticLines&) = delete;
    DiagnosticLines& operator=(const DiagnosticLines&) = delete;

    QStringList lines;

private:
    static void collect(QtMsgType, const QMessageLogContext& context, const QString& message) {
        if (sink && context.category && qstrcmp(context.category, "quarnix.diagnostics") == 0)
            sink->append(message);
    }

    inline static QStringList* sink = nullptr;
    QtMessageHandler previous = nullptr;
};
