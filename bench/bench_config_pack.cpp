// Unpacking a 50 MB configuration pack (an SQLite database and JSON files)
// through UncompressZRBundle, from the pack file on disk to the unpacked files,
// next to the floor: zlib inflating the same entries from memory into buffers
// of their known size, each then written to its file with one plain write.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "app/LoadingStaticLib.h"
#include "engine/log.h"
#include "engine/runtime.h"

namespace {

namespace fs = std::filesystem;

// One file of the pack. size is the unpacked length, which the pack itself does not store; the
// floor sizes its buffer from it.
struct Entry {
    std::string name;
    size_t size = 0;
    std::vector<unsigned char> packed;
};

// A 32-byte header field: the low 32 bits of n in the first four bytes, lowest byte first, then 28
// zero bytes. 300 gives 0x2C, 0x01, 0, 0.
std::string Field(size_t n) {
    std::string f(32, '\0');
    for (int i = 0; i < 4; ++i) f[static_cast<size_t>(i)] = static_cast<char>((n >> (8 * i)) & 0xFF);
    return f;
}

// Rows of words from a small vocabulary, as configuration text reads.
std::string Words(std::mt19937& rng, int n) {
    // No word holds a quote or a backslash, so the JSON below can take the text without escaping.
    static const char* vocab[] = {"hero", "pawn", "skill", "attack", "defence", "level", "reward", "gold", "map",
                                  "battle", "英雄", "士兵", "技能", "奖励", "100", "2500", "0.35", "1;2;3"};
    std::string s;
    for (int i = 0; i < n; ++i) {
        if (i) s += ' ';
        s += vocab[rng() % (sizeof vocab / sizeof *vocab)];
    }
    return s;
}

struct Setup {
    fs::path folder, pack, out;
    std::vector<Entry> entries;

    Setup() {
        eng::Engine::instance().reset();
        eng::log::set_default_sink(false);
        std::random_device seed;
        folder = fs::temp_directory_path() / ("zr-bench-pack-" + std::to_string(seed()));
        out = folder / "out";
        fs::create_directories(out);
        // The fixed seed gives the same number sequence in each run; only the folder's name is
        // random.
        std::mt19937 rng(11);

        // About 40 MB of database.
        const fs::path dbFile = folder / "57-cn.sqlite";
        sqlite3* db = nullptr;
        sqlite3_open(dbFile.c_str(), &db);
        // All rows go in under one transaction, since otherwise each insert would commit on its
        // own.
        sqlite3_exec(db, "PRAGMA journal_mode=OFF; CREATE TABLE t_skill (id INTEGER, name TEXT, desc TEXT, params TEXT);"
                         "BEGIN;", nullptr, nullptr, nullptr);
        sqlite3_stmt* ins = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO t_skill VALUES (?, ?, ?, ?)", -1, &ins, nullptr);
        for (int id = 0; id < 280000; ++id) {
            const std::string name = Words(rng, 2), desc = Words(rng, 14), params = std::to_string(rng() % 100000);
            sqlite3_bind_int(ins, 1, id);
            // SQLITE_TRANSIENT makes SQLite copy the text, as these strings end with the loop pass
            // while the bindings outlive it.
            sqlite3_bind_text(ins, 2, name.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(ins, 3, desc.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(ins, 4, params.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(ins);
            sqlite3_reset(ins);
        }
        // The statement goes before the connection, because sqlite3_close refuses to close while a
        // statement is open.
        sqlite3_finalize(ins);
        sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        std::string dbBytes;
        {
            FILE* f = std::fopen(dbFile.c_str(), "rb");
            dbBytes.resize(fs::file_size(dbFile));
            if (std::fread(dbBytes.data(), 1, dbBytes.size(), f) != dbBytes.size()) std::abort();
            std::fclose(f);
        }
        fs::remove(dbFile);
        Add("57-cn.sqlite", dbBytes);

        // The rest as JSON files, to 50 MB in all.
        const size_t total = size_t{50} << 20;
        size_t have = dbBytes.size();
        for (int i = 0; have < total; ++i) {
            std::string json = "[";
            // A file ends at the first object that takes it to 1 MiB or the sum to the total, so
            // the sum may pass 50 MiB by part of an object.
            while (json.size() < (size_t{1} << 20) && have + json.size() < total)
                json += "{\"id\":" + std::to_string(rng() % 100000) + ",\"text\":\"" + Words(rng, 8) + "\"},";
            // Each object leaves a comma behind it; the last one becomes the closing bracket.
            json.back() = ']';
            have += json.size();
            Add("map_" + std::to_string(i) + ".json", json);
        }

        pack = folder / "staticlib.zrbundle";
        FILE* f = std::fopen(pack.c_str(), "wb");
        for (const Entry& e : entries) {
            // An entry is name length, name, packed length and packed bytes, with no count in
            // front of the entries. For "map_0.json" that is 32 + 10 + 32 = 74 bytes before the
            // packed data.
            const std::string head = Field(e.name.size()) + e.name + Field(e.packed.size());
            std::fwrite(head.data(), 1, head.size(), f);
            std::fwrite(e.packed.data(), 1, e.packed.size(), f);
        }
        std::fclose(f);
    }
    ~Setup() {
        // The error_code overload reports a failed removal without throwing, which would end the
        // program from a destructor.
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    void Add(const std::string& name, const std::string& bytes) {
        Entry e{name, bytes.size(), {}};
        // compressBound is the largest size the output can take. len goes into compress2 as the
        // room available and comes back as the bytes written, to which packed is then cut.
        uLongf len = compressBound(bytes.size());
        e.packed.resize(len);
        compress2(e.packed.data(), &len, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size(), 6);
        e.packed.resize(len);
        entries.push_back(std::move(e));
    }
    size_t UnpackedBytes() const {
        size_t n = 0;
        for (const Entry& e : entries) n += e.size;
        return n;
    }
};

// Built on the first call, before either timed loop starts, and shared by both benchmarks; its
// folder is removed at program exit.
Setup& S() {
    static Setup s;
    return s;
}

void BM_UncompressZRBundle(benchmark::State& state) {
    Setup& s = S();
    for (auto _ : state)
        if (!LoadingStaticLib::UncompressZRBundle(s.pack.string(), s.out.string())) state.SkipWithError("unpack failed");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.UnpackedBytes()));
}

void BM_InflateAndWriteFloor(benchmark::State& state) {
    Setup& s = S();
    std::vector<unsigned char> buffer;
    for (auto _ : state) {
        for (const Entry& e : s.entries) {
            buffer.resize(e.size);
            // Set anew for each entry, as uncompress reads len as the buffer's room and overwrites
            // it with the length produced.
            uLongf len = e.size;
            if (uncompress(buffer.data(), &len, e.packed.data(), e.packed.size()) != Z_OK) state.SkipWithError("inflate");
            FILE* f = std::fopen((s.out / e.name).c_str(), "wb");
            std::fwrite(buffer.data(), 1, len, f);
            std::fclose(f);
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.UnpackedBytes()));
}

// Wall time is what counts here, because waiting for the disk uses no CPU time.
BENCHMARK(BM_UncompressZRBundle)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_InflateAndWriteFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

}  // namespace

BENCHMARK_MAIN();
