// soundgen: writes the game's sounds as WAV files for listening and checking.
//   soundgen [--out DIR] [--float] [NAME...]   every sound, or the named ones
//   soundgen --list                            names, one a line
//   soundgen --readme                          the catalogue table of data/sounds/README.md
#include "content/sounds/SoundGen.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Arguments are read from left to right. The listing and help options print and return as soon as
// they are met, so nothing is written even if names came before them.
int main(int argc, char** argv) {
    std::string out = "sounds";
    bool asFloat = false;
    std::vector<std::string> names;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--list") {
            for (const auto& s : soundgen::Catalogue()) std::printf("%s\n", s.name);
            return 0;
        }
        if (a == "--readme") {
            std::fputs(soundgen::CatalogueMarkdown().c_str(), stdout);
            return 0;
        }
        // The bound check keeps the step to the option's value inside argv.
        if (a == "--out" && i + 1 < argc) out = argv[++i];
        else if (a == "--float") asFloat = true;
        else if (a == "--help" || a == "-h") {
            std::printf("usage: soundgen [--out DIR] [--float] [NAME...] | --list | --readme\n");
            return 0;
        } else names.push_back(a);
    }
    // Without names the whole catalogue is copied into the list, so both cases share the loop
    // below.
    if (names.empty())
        for (const auto& s : soundgen::Catalogue()) names.emplace_back(s.name);
    // The error code overload does not throw; a folder that could not be made shows up as a write
    // failure for each file.
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    int failed = 0;
    for (const std::string& name : names) {
        const auto start = std::chrono::steady_clock::now();
        auto clip = soundgen::Make(name);
        // An unknown name is counted and skipped, so the remaining sounds are still made and the
        // exit code is 1.
        if (!clip) {
            std::fprintf(stderr, "soundgen: no sound named %s\n", name.c_str());
            ++failed;
            continue;
        }
        // Taken before the conversion and the write, so the printed time covers making the sound
        // alone.
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        const auto wav = clip->ToWav(asFloat ? engine::WavFormat::Float32 : engine::WavFormat::Pcm16);
        const std::string path = out + "/" + name + ".wav";
        std::ofstream f(path, std::ios::binary);
        f.write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
        // A stream that failed to open ignores the write and stays failed, so one test covers both
        // cases.
        if (!f) {
            std::fprintf(stderr, "soundgen: cannot write %s\n", path.c_str());
            ++failed;
            continue;
        }
        std::printf("%-18s %6.2f s  %d ch  %5d Hz  %8zu bytes  made in %.0f ms\n", name.c_str(), clip->length(),
                    clip->channels(), clip->frequency(), wav.size(), ms);
    }
    return failed ? 1 : 0;
}
