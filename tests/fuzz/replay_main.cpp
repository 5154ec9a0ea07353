// Runs a fuzz target over stored inputs (its corpus and every reproducer) as an ordinary
// test: each argument is a file or a folder of files. Needs no fuzzing engine.
#include "FuzzTarget.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {
// The input being replayed, named when the target ends the process on it.
std::string current;

void say(const char* text, std::size_t length) {
    [[maybe_unused]] const auto written = write(STDERR_FILENO, text, length);
}

// Only writes: nothing here may allocate.
void nameTheInput(int signal) {
    say("While replaying ", 16);
    say(current.data(), current.size());
    say("\n", 1);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

std::vector<fs::path> inputsIn(const fs::path& place) {
    std::vector<fs::path> files;
    if (fs::is_regular_file(place))
        files.push_back(place);
    else if (fs::is_directory(place))
        for (const auto& entry : fs::directory_iterator(place))
            if (entry.is_regular_file() && entry.path().filename().string()[0] != '.')
                files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}
} // namespace

int main(int argc, char** argv) {
    LLVMFuzzerInitialize(&argc, &argv);
    for (int signal : {SIGABRT, SIGSEGV, SIGFPE, SIGILL, SIGBUS})
        std::signal(signal, nameTheInput);
    int replayed = 0;
    for (int i = 1; i < argc; ++i) {
        for (const fs::path& file : inputsIn(argv[i])) {
            std::ifstream in(file, std::ios::binary);
            const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
            current = file.string();
            LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                   bytes.size());
            ++replayed;
        }
    }
    if (replayed == 0) {
        std::cerr << "No inputs found\n";
        return 1;
    }
    std::cout << "Replayed " << replayed << " inputs\n";
    return 0;
}
