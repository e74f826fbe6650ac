// The map editor's files as any text a designer's folder could hold: the
// missions ("mission.json"), the global values and the global toggles. The
// first byte picks the file. A text reads or is refused with the system's
// error; a refused list is left empty; what a read gives writes a text that
// reads back to the same file.
#include "flow/core/FlowVariables.h"
#include "framework/ZRJson.h"
#include "fuzz/fuzz_support.h"
#include "tilemap/MissionConfig.h"

namespace {

template <class File>
void RoundTrip(const eng::Json& json, const char* what) {
    File file;
    try {
        file.Read(json);
    } catch (const eng::Exception&) {
        if constexpr (!std::is_same_v<File, MissionConfig>)
            if (file.Count() != 0) zr_fuzz::fail(std::string("a refused ") + what + " file left entries");
        return;
    }
    const std::string written = ZRJson::Serialize(file.Write());
    File again;
    try {
        again.Read(ZRJson::Deserialize(written));
    } catch (const eng::Exception& e) {
        zr_fuzz::fail(std::string("a written ") + what + " file is refused: " + e.what());
    }
    if (ZRJson::Serialize(again.Write()) != written) zr_fuzz::fail(std::string("a written ") + what + " file changes");
}

}  // namespace

void zr_fuzz::init() { quiet_engine(); }

void zr_fuzz::seeds(Seeds& out) {
    MissionConfig missions;
    auto item = std::make_shared<MissionItem>();
    item->key = "main";
    item->rewards = "5,1,100";
    item->contents = {{"T1", "T2", "T3", "195", "Npc_1"}, {"T4", "", "", "", ""}};
    missions.Add(item->key, item);
    const std::string kMissions(1, '\0');
    out.add("missions", kMissions + ZRJson::Serialize(missions.Write()));
    out.add("missions repeated", kMissions + R"({"missions":[{"key":"a"},{"key":"a","rewards":1}]})");
    out.add("values", std::string_view("\x01{\"values\":[{\"name\":\"main1_1\",\"value\":30},{\"name\":\"x\"}]}"));
    out.add("toggles", std::string_view("\x02{\"toggles\":[{\"name\":\"t\",\"toggle\":true},{\"name\":\"u\"}]}"));
    out.add("no list", std::string_view("\x01{\"value\":[]}"));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::optional<eng::Json> json = zr_fuzz::json(zr_fuzz::text(data + 1, size - 1));
    if (!json) return 0;
    switch (data[0] % 3) {
        case 0: RoundTrip<MissionConfig>(*json, "mission"); break;
        case 1: RoundTrip<GlobalValueConfig>(*json, "value"); break;
        default: RoundTrip<GlobalToggleConfig>(*json, "toggle"); break;
    }
    return 0;
}
