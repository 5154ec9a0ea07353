#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <initializer_list>

// Sets environment variables while it lives (a null value unsets one) and then puts back what
// was there.
class ScopedEnvironment {
public:
    ScopedEnvironment(std::initializer_list<QPair<const char*, QByteArray>> values) {
        for (const auto& [name, value] : values) {
            saved.append({name, qgetenv(name)});
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
        }
    }
    ~ScopedEnvironment() {
        for (const auto& [name, value] : saved) {
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
        }
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    QList<QPair<const char*, QByteArray>> saved;
};
