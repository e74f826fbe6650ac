// The asset-pack manifest "bundle_config.json" as the server, the download
// folder or the application gives it: what reads keeps only plain pack names,
// writes back to the same packs, and compares equal to itself.
#include "app/BundleDownloadManager.h"
#include "framework/ZRUtilFile.h"
#include "fuzz/fuzz_support.h"

void zr_fuzz::init() { quiet_engine(); }

void zr_fuzz::seeds(Seeds& out) {
    BundleDataConfig c;
    c.abPlatform = "android";
    c.BundleDatas.Set("hot_ui.ab", {"hot_ui.ab", "0123456789abcdef", 812, {"hot_spriteatlas.ab"}});
    c.BundleDatas.Set("hot_spriteatlas.ab", {"hot_spriteatlas.ab", "fedcba9876543210", 40960, {}});
    out.add("manifest", c.ToJson());
    out.add("text_size", std::string_view(R"({"platform":"","bundles":{"a.ab":["h","300","b.ab"]}})"));
    out.add("empty", std::string_view(R"({"platform":"android","bundles":{}})"));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(zr_fuzz::text(data, size));
    zr_fuzz::guarded([&] {
        BundleDataConfig c;
        c.LoadFromJson(text);
        for (const auto& [name, pack] : c.BundleDatas) {
            if (!ZRUtilPath::IsPlainFileName(name) || pack.bundleName != name)
                zr_fuzz::fail("a pack name outside its folder was kept");
        }
        if (!BundleDataConfig::GetModified(c.BundleDatas, c.BundleDatas).empty())
            zr_fuzz::fail("a manifest differs from itself");
        BundleDataConfig again;
        again.LoadFromJson(c.ToJson());
        if (again.ToJson() != c.ToJson() || again.abPlatform != c.abPlatform)
            zr_fuzz::fail("a written manifest reads back differently");
    });
    return 0;
}
