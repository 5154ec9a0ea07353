/*
 * Fills the head first, then a tail that sheds its oldest bytes; text() joins them, with a marker
 * line where bytes are missing.
 */
#include "update/TransferTrace.h"

#include <algorithm>

void TransferTrace::append(QByteArrayView text) {
    total += text.size();
    if (tail.isEmpty()) {
        const qsizetype taken = std::min(PartBytes - head.size(), text.size());
        head += text.first(taken);
        text = text.sliced(taken);
    }
    // A piece this large pushes everything older out of the last part.
    if (text.size() >= PartBytes) {
        tail = text.last(PartBytes).toByteArray();
        return;
    }
    tail += text;
    if (tail.size() > 2 * PartBytes)
        tail.remove(0, tail.size() - PartBytes);
}

QByteArray TransferTrace::text() const {
    if (total <= head.size() + std::min(tail.size(), PartBytes))
        return head + tail;
    const QByteArrayView first = QByteArrayView(head).first(head.lastIndexOf('\n') + 1);
    // Bytes are missing only once the tail holds at least PartBytes, so this stays in range.
    QByteArrayView last = QByteArrayView(tail).last(PartBytes);
    last = last.sliced(last.indexOf('\n') + 1);
    const qint64 leftOut = total - first.size() - last.size();
    // Marked as a line of the transfer's own, as every such line of the trace is.
    return first.toByteArray() + "* [... " + QByteArray::number(leftOut) +
           " bytes of the trace left out ...]\n" + last.toByteArray();
}
