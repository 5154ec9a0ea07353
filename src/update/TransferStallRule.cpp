/*
 * Judges stalls from the clock readings and running byte totals its caller hands in.
 */
#include "update/TransferStallRule.h"

#include <algorithm>

void TransferStallRule::start(qint64 now) {
    windowStart = lastArrival = now;
    windowBytes = lastReceived = 0;
}

bool TransferStallRule::stalledAt(qint64 now, qint64 received) {
    if (limit <= 0)
        return false;
    if (received > lastReceived) {
        lastReceived = received;
        lastArrival = now;
    }
    if (now - windowStart < limit)
        return false;
    // A limit of 10000 ms needs 9 bytes; anything below 3000 ms needs 1.
    const qint64 needed = std::max<qint64>(1, limit / 1000 - 1);
    if (lastReceived - windowBytes < needed)
        return true;
    windowStart = lastArrival;
    windowBytes = lastReceived;
    return false;
}
