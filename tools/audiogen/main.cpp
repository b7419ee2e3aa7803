// Writes the game's seven sound files into the directory given as the only argument.
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

#include "audiogen/Synth.h"

int main(int argc, char** argv) {
    using namespace pellmoor::audiogen;
    if (argc != 2) {
        std::cerr << "usage: pellmoor-audiogen OUTPUT_DIR\n";
        return 2;
    }
    try {
        const std::filesystem::path dir = argv[1];
        std::filesystem::create_directories(dir);
        for (const Asset& a : assets) {
            // Written aside and renamed, so an interrupted build never leaves half a file.
            const auto target = dir / (std::string(a.name) + ".ogg");
            const auto partial = dir / (std::string(a.name) + ".ogg.part");
            writeOgg(render(a), a.quality, partial);
            std::filesystem::rename(partial, target);
        }
    } catch (const std::exception& e) {
        std::cerr << "pellmoor-audiogen: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
