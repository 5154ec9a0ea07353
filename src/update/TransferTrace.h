#pragma once

#include <QByteArray>
#include <QByteArrayView>

// The trace of one transfer, within a bound however long the transfer runs and whatever its
// host sends: its first and its last part, and between them a line that says how much was left
// out. What goes in has been made fit for the log already (UpdaterLog::logSafe).
class TransferTrace {
public:
    // Kept of the beginning, and of the end.
    static constexpr qsizetype PartBytes = 64 * 1024;

    void append(QByteArrayView text);
    void clear() { *this = TransferTrace(); }
    // Whole lines on both sides of the gap; all of it when nothing was left out.
    QByteArray text() const;
    // What it holds in memory: at most three parts, however much went in.
    qsizetype heldBytes() const { return head.size() + tail.size(); }

private:
    QByteArray head;
    // The latest text; it grows to twice its part before its front is dropped, so that a byte
    // is moved a bounded number of times.
    QByteArray tail;
    qint64 total = 0;
};
