// A downloaded hot-code file: read, unscrambled, inflated (capped) and handed
// to the patch loader, which applies nothing. Any bytes end in a loaded domain
// or the system's error.
#include <filesystem>
#include <fstream>

#include "engine/error.h"
#include "engine/paths.h"
#include "engine/runtime.h"
#include "framework/ZRHotAppDomain.h"
#include "framework/ZRUtilEncrypt.h"
#include "fuzz/fuzz_support.h"

namespace {
std::string file;
}

void zr_fuzz::init() {
    quiet_engine();
    file = (std::filesystem::path(eng::paths::temporary_cache()) / "ZRHotRelease.bytes").string();
}

void zr_fuzz::seeds(Seeds& out) {
    const std::string patch = "patch v1\n" + std::string(64, 'p');
    out.add("patch", eng::ByteView(ZRUtilEncrypt::ZREncrypt(eng::as_bytes(patch), true)));
    out.add("empty_patch", eng::ByteView(ZRUtilEncrypt::ZREncrypt(eng::ByteView{}, true)));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        std::ofstream f(file, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    try {
        ZRHotAppDomain::Init(nullptr, nullptr, nullptr, file);
    } catch (const eng::Exception&) {
    }
    eng::Engine::instance().reset();
    return 0;
}
