#pragma once

#include <QCoreApplication>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// The entry points of a fuzz target. libFuzzer calls them when the target is built with it;
// replay_main.cpp calls them for every stored input when it is built with any compiler.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace FuzzTarget {

// One application object for the whole run: picture decoding and text codecs want it. The
// warnings of broken pictures would only bury the fuzzer's own report.
inline void startApplication() {
    static int argc = 1;
    static char name[] = "quarnix-fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
}

// A property that must hold for every input; a broken one ends the run as a crash would, so
// that the fuzzer keeps the input as a reproducer.
inline void require(bool holds, const char* what) {
    if (holds)
        return;
    std::fprintf(stderr, "Property broken: %s\n", what);
    std::abort();
}

} // namespace FuzzTarget
