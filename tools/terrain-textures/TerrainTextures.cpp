// airfight-terrain-textures DIR: writes the full-detail terrain textures of
// levels 2 to 5 as DIR/Lv{level}-{tile}.jpg, the files the game server hands
// out and the game stores as "Lv{level}-{tile}.dat".
#include "content/models/TerrainGen.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: airfight-terrain-textures DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // One texture and the room for its result. Exactly one worker writes each job, so the results
    // need no lock.
    struct Job {
        int level, tile;
        bool ok = false;
        size_t bytes = 0;
    };
    // The list is complete before the first thread starts. Workers hold references into it, which
    // growing the vector would break.
    std::vector<Job> jobs;
    for (int level = 2; level <= 5; ++level)
        for (int tile = 0; tile < content::TerrainTileCount(level); ++tile) jobs.push_back({level, tile});
    // hardware_concurrency may return 0 when the count is unknown; the result stays between 1 and
    // 4.
    unsigned threads = std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t)
        pool.emplace_back([&, t] {
            // Each worker strides through the list from its own number: with 4 threads, worker 1
            // takes jobs 1, 5, 9. That is why t is captured by value.
            for (size_t i = t; i < jobs.size(); i += threads) {
                Job& j = jobs[i];
                std::vector<uint8_t> bytes = content::TerrainJpeg(j.level, j.tile);
                auto path = dir / ("Lv" + std::to_string(j.level) + "-" + std::to_string(j.tile) + ".jpg");
                std::ofstream f(path, std::ios::binary);
                f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
                // A texture of exactly 512000 bytes does not pass.
                j.ok = f.good() && bytes.size() > 512000;
                j.bytes = bytes.size();
            }
        });
    // Joining makes the workers' results visible here; reading them earlier would be a data race.
    for (auto& th : pool) th.join();
    int failed = 0;
    // Walking the list rather than reporting from the workers keeps the messages in level and tile
    // order.
    for (const Job& j : jobs) {
        if (!j.ok) {
            std::fprintf(stderr, "Lv%d-%d: %zu bytes (needs more than 512000)\n", j.level, j.tile, j.bytes);
            ++failed;
        }
    }
    return failed ? 1 : 0;
}
