// A downloaded configuration pack unpacked into a folder: any bytes end in
// true or false, never more than the cap unpacked, and never a file beside or
// below the target folder.
#include <filesystem>
#include <fstream>

#include "app/LoadingStaticLib.h"
#include "engine/crypto.h"
#include "engine/paths.h"
#include "fuzz/fuzz_support.h"

namespace {
namespace fs = std::filesystem;
// Both the limit given to the unpacker and the limit checked afterwards, 1,048,576 bytes.
constexpr uint64_t kCap = 1u << 20;
fs::path root, pack, folder;

// Writes n as a 32-byte field: its low four bytes, lowest first, then 28 zeros, so 300 starts with
// 2C 01 00 00.
std::string Field(size_t n) {
    std::string f(32, '\0');
    for (int i = 0; i < 4; ++i) f[static_cast<size_t>(i)] = static_cast<char>((n >> (8 * i)) & 0xFF);
    return f;
}
// One entry is name length, name, packed length and zlib stream; a pack is entries end to end,
// with no count.
std::string Entry(const std::string& name, std::string_view content) {
    const eng::Bytes z = *eng::crypto::zlib_compress(eng::as_bytes(content));
    return Field(name.size()) + name + Field(z.size()) + std::string(reinterpret_cast<const char*>(z.data()), z.size());
}
}  // namespace

void zr_fuzz::init() {
    quiet_engine();
    root = fs::path(eng::paths::temporary_cache()) / "pack_fuzz";
    pack = root / "staticlib.zrbundle";
    folder = root / "out";
}

void zr_fuzz::seeds(Seeds& out) {
    out.add("one", Entry("57-cn.sqlite", "SQLite format 3"));
    out.add("two", Entry("57-cn.sqlite", "db") + Entry("world.json", R"({"name":"dev"})"));
    out.add("parent", Entry("../x", "evil"));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Starts from an empty root, or files left by an earlier input would count in the checks
    // below.
    fs::remove_all(root);
    fs::create_directories(folder);
    {
        // The inner scope closes the stream, so the input is flushed to the file before unpacking.
        std::ofstream f(pack, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    LoadingStaticLib::UncompressZRBundle(pack.string(), folder.string(), kCap);
    uint64_t total = 0;
    // Walks root rather than folder so that an entry such as "../x", landing at root/x, is seen
    // too.
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (e.path() == pack || e.path() == folder) continue;
        if (e.path().parent_path() != folder || !e.is_regular_file()) zr_fuzz::fail("a file outside the folder: " + e.path().string());
        total += e.file_size();
    }
    if (total > kCap) zr_fuzz::fail("unpacked past the cap");
    return 0;
}
