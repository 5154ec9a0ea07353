#pragma once

#include <QtGlobal>
#include <chrono>

// When a transfer has stalled: once it has received under one byte a second for its limit.
// Judged over windows of the limit's length, each from the byte that kept the window before it
// going, so that a stall is seen one limit after the last byte, whatever came before it. One
// byte of a window may still be on its way: a steady byte a second is no stall. Times are in
// milliseconds on any clock.
class TransferStallRule {
public:
    explicit TransferStallRule(std::chrono::milliseconds limit = {}) : limit(limit.count()) {}

    // A request is ready to go out at `now`: nothing of it has arrived yet.
    void start(qint64 now);
    // `received` bytes of the body have arrived by `now`; true once stalled (a zero limit never
    // stalls).
    bool stalledAt(qint64 now, qint64 received);

private:
    qint64 limit = 0;
    qint64 windowStart = 0;
    qint64 windowBytes = 0;
    qint64 lastArrival = 0;
    qint64 lastReceived = 0;
};
