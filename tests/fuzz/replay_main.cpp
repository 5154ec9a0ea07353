// Runs a fuzz target over stored inputs (its corpus and every reproducer) as an ordinary
// test: each argument is a file or a folder of files. Needs no fuzzing engine.
#include "FuzzTarget.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

namespace fs = std::filesystem;

namespace {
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
    int replayed = 0;
    for (int i = 1; i < argc; ++i) {
        for (const fs::path& file : inputsIn(argv[i])) {
            std::ifstream in(file, std::ios::binary);
            const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
            std::cerr << "Replaying " << file.string() << "\n";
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
