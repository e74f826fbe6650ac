// One pack entry of any type, decoded by the decoder its extension picks:
// input is the extension (first byte picks it) and the file's bytes. The pack
// also holds the texture, atlas, font and material templates refer to.
// Templates are instantiated, scenes loaded.
#include <iterator>

#include "engine/assets/store.h"
#include "fuzz/asset_support.h"
#include "fuzz/fuzz_support.h"

namespace {
// The position in this table is part of the input format: the seeds below name an extension by its
// index (0 is ".prefab", 12 is ".wav", 14 is ".overrideController"). Append new extensions at the
// end, and expect the remainder taken in LLVMFuzzerTestOneInput to change for bytes past the old
// count.
const char* const kExtensions[] = {".prefab", ".unity", ".spriteatlas", ".mat", ".png", ".jpg", ".ttf",
                                   ".fontsettings", ".shader", ".txt", ".json", ".tex", ".wav", ".asset",
                                   ".overrideController"};
// The seeds and the shared templates spell this prefix out in their JSON, so a change here has to
// be made there too, or their references miss the entries of the pack.
const std::string kRoot = "Assets/ResourcesHot/BuildOut/";

// Builds a valid pack around one entry of free content, so the input reaches the entry's decoder
// without having to get past the pack format first. The companion entries are fixed and have names
// of their own; the input is stored as "Fuzz/Entry" plus the extension, for example
// "Assets/ResourcesHot/BuildOut/Fuzz/Entry.mat". They are loaded along with it, since
// open_and_load walks every asset of the pack.
eng::Bytes pack_with(const std::string& extension, std::string_view content) {
    return eng::assets::PackWriter("fuzz.ab")
        .add(kRoot + "Textures/face.png", zr_fuzz::png(4, 2))
        .add(kRoot + "SpriteAtlas/Common.spriteatlas",
             std::string_view(R"({"texture":"Assets/ResourcesHot/BuildOut/Textures/face.png","sprites":["btn_ok",{"name":"btn_no"}]})"))
        .add(kRoot + "Fonts/Main.ttf", std::string_view("font bytes"))
        .add(kRoot + "Materials/Gray.mat", std::string_view(R"({"shader":"UI/Gray"})"))
        .add(kRoot + "Sounds/click.wav", std::string_view(R"({"length":0.3})"))
        .add(kRoot + "Fuzz/Entry" + extension, content)
        .build();
}
}  // namespace

void zr_fuzz::init() { asset_engine(); }

void zr_fuzz::seeds(Seeds& out) {
    // Writes a seed in the layout LLVMFuzzerTestOneInput reads: one byte with the index into
    // kExtensions, then the file's content. The index must stay below the table's size to pick the
    // extension it names.
    const auto seed = [&](std::string name, uint8_t ext, std::string_view content) {
        out.add(std::move(name), std::string(1, char(ext)) + std::string(content));
    };
    seed("template", 0, kDialogTemplate);
    seed("scene", 1, kArenaScene);
    seed("atlas", 2, R"({"texture":"Assets/ResourcesHot/BuildOut/Textures/face.png","sprites":["a",{"name":"b"}]})");
    seed("material", 3, R"({"shader":"Assets/ResourcesHot/BuildOut/Shaders/x.shader","main_texture":"Assets/ResourcesHot/BuildOut/Textures/face.png"})");
    seed("png", 4, png(16, 8));
    // Index 5 is ".jpg", so this gives an image entry whose content is a JSON size instead of
    // image bytes.
    seed("sized", 5, R"({"width":4,"height":2})");
    seed("font", 6, R"({"name":"Main","size":20})");
    seed("clip", 12, R"({"length":1.5})");
    // One state gives its slot and a loop flag, the other a speed as a name instead of a number.
    seed("controller_graph", 14,
         R"({"states":[{"name":"Idle","slot":"idle","loop":true},{"name":"Move","slot":"move","speed":"SpeedRun"}]})");
    // An ".asset" entry states its kind in "type", so this seed and "frame_clip" share index 13
    // but hold different kinds. The clip it names is the pack's own Sounds/click.wav.
    seed("sound", 13, R"({"type":"TAudioClip","clip":"Assets/ResourcesHot/BuildOut/Sounds/click.wav","groupTag":"UI",)"
                      R"("volume":0.5,"priority":300})");
    seed("packed_atlas", 2, R"({"sprites":[{"name":"a","packing":"tight"},{"name":"b","packing":"rectangle"}]})");
    // Shows a frame's sprites in three shapes: an atlas with a sprite name, a null and a bare
    // texture path. The second frame lists one sprite while directionCount is 2, so frames of
    // unequal length are covered from the start.
    seed("frame_clip", 13,
         R"({"type":"ZRTMAnimationClip","length":0.5,"directionCount":2,"frames":[{"sprites":)"
         R"([{"asset":"Assets/ResourcesHot/BuildOut/SpriteAtlas/Common.spriteatlas","sprite":"btn_ok"},null]},)"
         R"({"sprites":["Assets/ResourcesHot/BuildOut/Textures/face.png"]}],"events":[{"name":"hit","time":0.25}]})");
    // All components sit on the one object "r" and refer to each other through its id plus a
    // component name, so one small template reaches many effect readers and their references.
    seed("effects", 0,
         R"({"format":"zr.template/1","root":{"id":"r","name":"Fx","components":[{"type":"Image"},{"type":"RawImage"},)"
         R"({"type":"ZRHotImageAnimator","InitAnim":null},{"type":"WaterEffect","waveWidth":4,"waveHeight":3,"radius":2},)"
         R"({"type":"ImageDistortion","image":{"ref":"r","component":"Image"}},{"type":"UVAnimation","offset":[1,2]},)"
         R"({"type":"uvzouge_new","uvAnimationTileX":0,"isOnce":true,"image":{"ref":"r","component":"RawImage"}},)"
         R"({"type":"TextureFrameAni","AniImg":{"ref":"r","component":"Image"}},{"type":"GrayFadeEffect"},)"
         R"({"type":"RenderTextureCtrl","TargetRenderTexture":{"ref":"r","component":"RawImage"}}]}})");
    // The root's components refer to "t", a child that comes later in the text, and the child's
    // toggle refers back to the root's group. References therefore run both down and up the tree.
    seed("choices", 0,
         R"({"format":"zr.template/1","root":{"id":"r","name":"Form","components":[{"type":"ToggleGroup"},)"
         R"({"type":"Dropdown","options":["a"],"caption_text":{"ref":"t","component":"Text"}},)"
         R"({"type":"SwitchController","BtnON":{"ref":"t"}},{"type":"LongPress","m_OnLongpress":[{"target":{"ref":"r"},"method":"OnBtnClickOn"}]}],)"
         R"("children":[{"id":"t","name":"T","components":[{"type":"Text"},{"type":"InputField","character_limit":2,"text":"abc"},)"
         R"({"type":"ZrLableToggle","group":{"ref":"r","component":"ToggleGroup"},"LableText":{"ref":"t","component":"Text"}}]}]}})");
    // Three nested objects, list "r", content "c" and item "i", tie scroll, wrap and grid
    // components together by id. The item is inactive and serves as goItemPrefab, and the grid has
    // a constraint_count of 0, an edge value for any column arithmetic.
    seed("lists", 0,
         R"({"format":"zr.template/1","root":{"id":"r","name":"List","components":[{"type":"LayoutRect"},)"
         R"({"type":"ScrollRect","horizontal":false,"movement_type":"Clamped","content":{"ref":"c"},"viewport":{"ref":"r"}},)"
         R"({"type":"UIWarpContent","arrangement":"Vertical","maxPerLine":2,"viewCount":3,"cellHeight":50,)"
         R"("scrollRect":{"ref":"r","component":"ScrollRect"},"content":{"ref":"c"},"goItemPrefab":{"ref":"i"}},)"
         R"({"type":"UIWarpContent_V2","viewLayoutType":"Dynamic","onUpdateValue":"ValueOne","content":{"ref":"c"}},)"
         R"({"type":"UIList_Wrapper","type_":"Single"},{"type":"AutoCenterChild","centerSpeed":4},)"
         R"({"type":"ScrollGridAutoSetup","isHorizontal":true,"spaceEnd":5}],)"
         R"("children":[{"id":"c","name":"Content","components":[{"type":"LayoutRect","pivot":[0,1]},)"
         R"({"type":"GridLayoutGroup","padding":[1,2,3,4],"cell_size":[50,50],"spacing":[5,5],)"
         R"("constraint":"FixedColumnCount","constraint_count":0},{"type":"ContentSizeFitter","vertical_fit":"PreferredSize"},)"
         R"({"type":"UIGridSlantLayout","GridLayout":{"ref":"c","component":"GridLayoutGroup"},"VerticalSlantValue":10}],)"
         R"("children":[{"id":"i","name":"Item","active":false,"components":[{"type":"LayoutRect"},{"type":"LayoutElement",)"
         R"("ignore_layout":true,"preferred_height":30},{"type":"UIWarpContentItem"},{"type":"VerticalLayoutGroup",)"
         R"("padding":[0,0,2,2],"spacing":3},{"type":"HorizontalLayoutGroup"}]}]}]}})");
    // A template whose text names the template itself as its font: must fail as
    // a format error, never recurse.
    // Modifiers that hand a triangle list to a Circle layout (found by this target).
    for (const char* modifier : {"MagicText_WordSpace", "MagicText_Outline", "Shadow"})
        seed(std::string("magic_circle_after_") + modifier, 0,
             std::string(R"({"format":"zr.template/1","root":{"name":"M","components":[{"type":"LayoutRect"},)") +
                 R"({"type":"Text","text":"a"},{"type":")" + modifier +
                 R"("},{"type":"MagicText","layout":"Circle"}]}})");
    // Index 0 stores this text as "Fuzz/Entry.prefab", the very path its font names, so resolving
    // the font leads back to the entry being read. Renaming the entry in pack_with would break
    // that loop and the seed would test nothing but an absent font.
    seed("self_reference", 0,
         R"({"format":"zr.template/1","root":{"name":"Loop","components":[{"type":"Text","text":"x",)"
         R"("font":{"asset":"Assets/ResourcesHot/BuildOut/Fuzz/Entry.prefab"}}]}})");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Without a first byte there is no extension to pick, and size - 1 below would wrap around.
    if (size == 0) return 0;
    // The remainder makes every byte value valid: with 15 extensions, byte 14 picks the last one,
    // while 15 and 255 both come back to ".prefab".
    const std::string extension = kExtensions[data[0] % std::size(kExtensions)];
    // The pack stays in a local because open_and_load takes only a view of it and reads through
    // that view. An input of one byte gives an entry with empty content.
    const eng::Bytes pack = pack_with(extension, zr_fuzz::text(data + 1, size - 1));
    zr_fuzz::open_and_load("fuzz.ab", pack);
    return 0;
}
