// A baked clip asset read from a pack: any bytes decode to a clip or end in a
// format error, and a decoded clip holds every array its counts promise (the
// walk below reads exactly what the sampler would).
#include "engine/error.h"
#include "fuzz/fuzz_support.h"
#include "presentation/anim/ZRAnimClip.h"
#include "tests/support/clip_asset_builder.h"

using testing_support::ClipAssetBuilder;

void zr_fuzz::init() { quiet_engine(); }

void zr_fuzz::seeds(Seeds& out) {
    // Each call builds a fresh clip, so olderNames() for one seed and compact() for another start
    // from the same base and do not add up.
    const auto two = [] {
        return ClipAssetBuilder().frameRate(15).length(0.2f).mesh({3, 2}, 2).mesh({1}).hooks(true).event("OnAttackTrigger", "1", 0.1f);
    };
    out.add("two_meshes", two().text());
    out.add("older_names", two().olderNames().text());
    out.add("compact", two().compact().text());
    out.add("vertices_only", ClipAssetBuilder().frameRate(10).length(0.3f).mesh({4}).normals(false).bounds(false).text());
    out.add("empty", std::string_view(R"({"type":"ZRAnimClipAsset","_frames":[{}]})"));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::shared_ptr<ZRAnimation::ZRAnimClipAsset> clip;
    try {
        // Only a format error is an accepted refusal. Anything else thrown here, or by the walk
        // below, which stands outside the try, ends the run as a finding.
        clip = ZRAnimation::ZRAnimClipAsset::Decode("fuzz", zr_fuzz::text(data, size));
    } catch (const eng::FormatError&) {
        return 0;
    }
    // Collects a value from every read, and AddEvent uses it at the end, so the compiler cannot
    // drop the reads as dead code.
    float sum = 0;
    const int meshes = clip->meshCount();
    const bool perVertex = clip->containsVertices() || clip->containsNormals();
    for (const auto& f : *clip->frames())
        for (int m = 0; m < meshes; ++m) {
            // The at() turns a frame with fewer meshes than meshCount() into an exception, which
            // nothing here catches.
            const auto& mf = *f.meshes.at(static_cast<size_t>(m));
            if (perVertex) {
                const auto& lods = (*clip->meshVertexCount())[static_cast<size_t>(m)].lodVertexCount;
                for (size_t l = 0; l < lods.size(); ++l)
                    for (int v = 0; v < lods[l]; ++v) {
                        // This index is unchecked: an array shorter than its count shows up as a
                        // bad read under a memory checker such as AddressSanitizer.
                        if (clip->containsVertices()) sum += (*mf.lodVertices[l].vertices)[static_cast<size_t>(v)].x;
                        if (clip->containsNormals()) sum += (*mf.lodVertices[l].normals)[static_cast<size_t>(v)].y;
                    }
            }
            if (clip->containsHooks())
                for (int h = 0; h < (*clip->hookCount())[static_cast<size_t>(m)]; ++h)
                    sum += (*mf.hooks)[static_cast<size_t>(h)].rotation.w;
        }
    // The event goes into the runtime copy, so copying is exercised as well as decoding.
    auto copy = clip->RuntimeCopy();
    copy->AddEvent("x", "", sum);
    return 0;
}
