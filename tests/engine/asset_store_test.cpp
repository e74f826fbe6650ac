// The asset stores: path safety, the built-in folder, templates, asset packs
// and their asynchronous loads.
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "engine/assets/store.h"
#include "engine/assets/template.h"
#include "engine/assets/widgets.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/png_header.h"

namespace {

namespace fs = std::filesystem;
using eng::LogLevel;
using namespace eng::assets;

// Counts awake calls, to prove a prototype never wakes up.
int g_awakes = 0;
// A component with one reference into its own tree and a count of its wake-ups, enough to follow
// both through decoding, instantiating and unloading.
class Probe : public eng::Behaviour {
public:
    Probe() = default;
    Probe(const Probe&) = default;
    ENG_CLONEABLE(Probe)
    eng::Ref<eng::SceneObject> target;
    // Swaps the copied reference for its counterpart in the new tree. Without this, the target of
    // an instantiated Probe would still point into the prototype.
    void remap(const CloneMap& m) override { target = m.remap(target); }

protected:
    void awake() override { ++g_awakes; }
};

// Tests put files under root() and load them through the stores, while a counting reader notes
// every file read. This lets them prove that an asset came from the cache, or that a refused path
// never led to a read.
class AssetStoreTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The counter is a global and outlives each test, so it has to start from zero here.
        g_awakes = 0;
        // Makes "Probe" a component type that templates can name. The reader resolves the {"ref":
        // id} form to an object of the tree being decoded.
        register_component<Probe>(
            "Probe", nullptr, [](Probe& p, const eng::Json& s, TemplateReader& r) {
                // The field is optional; without it the target stays empty.
                if (s.contains("target")) p.target = r.resolve_as<eng::SceneObject>(s["target"]);
            });
        BuiltIn::set_root(root());
        // Every read goes through a counting reader.
        set_file_reader([this](const std::string& path) {
            // Counted before the read, so an attempt on a missing file counts too. The key is the
            // full path on disk, not the asset path.
            ++reads[path];
            return eng::loader::read_file(path);
        });
    }
    fs::path root() const { return device_root / "Resources"; }
    // The path is joined as it is, without normalising, so a test can also place a file above the
    // root with "../".
    void put(const std::string& rel, const std::string& content) {
        fs::path p = root() / rel;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << content;
    }
    int total_reads() const {
        int n = 0;
        for (auto& [k, v] : reads) n += v;
        return n;
    }
    std::map<std::string, int> reads;
};

using testing_support::png_header;

TEST_F(AssetStoreTest, PathsAreNormalisedAndEscapesRefused) {
    // An empty out means that the path must be refused.
    struct Case {
        const char* in;
        std::optional<std::string> out;
    };
    // Backslashes become slashes, and empty or "." parts drop out. Refused are parent steps,
    // absolute paths, network shares, drive letters and paths with nothing left after normalising.
    std::vector<Case> table = {
        {"BuildOut/UI/a.prefab", "BuildOut/UI/a.prefab"},
        {"BuildOut\\UI\\a.prefab", "BuildOut/UI/a.prefab"},
        {"BuildOut//./UI/a", "BuildOut/UI/a"},
        {"BuildOut/../../etc/passwd", std::nullopt},
        {"..", std::nullopt},
        {"/etc/passwd", std::nullopt},
        {"\\\\server\\share", std::nullopt},
        {"C:/Windows/win.ini", std::nullopt},
        {"", std::nullopt},
        {"./", std::nullopt},
    };
    for (auto& c : table) EXPECT_EQ(normalise(c.in), c.out) << c.in;
    // The length is given by hand because a view made from the bare literal would end at the zero
    // byte and hold just "a".
    EXPECT_EQ(normalise(std::string_view("a\0b", 3)), std::nullopt);

    // A refused path never reaches the disk, not even a file that exists above the root.
    put("../secret.txt", "x");
    EXPECT_FALSE(BuiltIn::load("../secret"));
    EXPECT_FALSE(BuiltIn::load("/" + (device_root / "secret").generic_string()));
    // The file put above the root does exist, so only the read count proves that the refusal came
    // before any access to the disk.
    EXPECT_EQ(total_reads(), 0);
    EXPECT_EQ(log->count(LogLevel::Warning, "refused asset path"), 2);
}

TEST_F(AssetStoreTest, BuiltInStoreTypesFilesByExtension) {
    // Only the last extension is left off when loading, so this file is asked for as
    // "BuildOut/Texts/a.json" and the asset is named "a.json".
    put("BuildOut/Texts/a.json.txt", "{\"k\":1}");
    put("BuildOut/Textures/face.png", png_header(128, 64));
    // A texture file may hold JSON with its size in place of image bytes, even under a .jpg name.
    put("BuildOut/Textures/sized.jpg", "{\"width\":4,\"height\":2}");
    // An atlas entry is either a bare name or an object with a name; both forms are used here.
    put("BuildOut/SpriteAtlas/Common.spriteatlas", "{\"sprites\":[\"btn_ok\",{\"name\":\"btn_no\"}]}");
    put("BuildOut/Fonts/cn_Title.ttf", "binary font bytes");
    put("BuildOut/Materials/Gray.mat", "{\"shader\":\"UI/Gray\",\"main_texture\":\"BuildOut/Textures/face.png\"}");

    auto text = BuiltIn::load("BuildOut/Texts/a.json");
    ASSERT_TRUE(text);
    EXPECT_EQ(static_cast<eng::TextAsset*>(text.get())->text(), "{\"k\":1}");
    EXPECT_EQ(text->name(), "a.json");

    auto face = BuiltIn::load("BuildOut/Textures/face", &eng::rt::type_of<eng::Texture2D>());
    ASSERT_TRUE(face);
    auto* tex = static_cast<eng::Texture2D*>(face.get());
    EXPECT_EQ(tex->width, 128);
    EXPECT_EQ(tex->height, 64);
    auto* sized = dynamic_cast<eng::Texture2D*>(BuiltIn::load("BuildOut/Textures/sized").get());
    ASSERT_NE(sized, nullptr);
    EXPECT_EQ(sized->width, 4);

    // One object per path and type; a texture also loads as a sprite of itself.
    EXPECT_TRUE(BuiltIn::load("BuildOut/Textures/face").same(face));
    auto sprite = BuiltIn::load("BuildOut/Textures/face", &eng::rt::type_of<eng::Sprite>());
    ASSERT_TRUE(sprite);
    // The sprite wraps the texture object already loaded instead of decoding a second one.
    EXPECT_TRUE(static_cast<eng::Sprite*>(sprite.get())->texture.same(eng::Ref<eng::Texture2D>(tex)));
    // A type the file cannot provide gives nothing, not an object of the wrong type.
    EXPECT_FALSE(BuiltIn::load("BuildOut/Textures/face", &eng::rt::type_of<eng::Font>()));
    // The four requests for this path so far, as texture, untyped, as sprite and as font, cost a
    // single read.
    EXPECT_EQ(reads[(root() / "BuildOut/Textures/face.png").string()], 1);

    auto* atlas = dynamic_cast<eng::SpriteAtlas*>(BuiltIn::load("BuildOut/SpriteAtlas/Common").get());
    ASSERT_NE(atlas, nullptr);
    EXPECT_TRUE(atlas->get_sprite("btn_no"));
    EXPECT_FALSE(atlas->get_sprite("btn_maybe"));
    auto* font = dynamic_cast<eng::Font*>(BuiltIn::load("BuildOut/Fonts/cn_Title").get());
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->name(), "cn_Title");
    auto* mat = dynamic_cast<eng::Material*>(BuiltIn::load("BuildOut/Materials/Gray").get());
    ASSERT_NE(mat, nullptr);
    EXPECT_EQ(mat->shader_name, "UI/Gray");
    // The material names its texture with the extension, yet reaches the same object as the load
    // without it.
    EXPECT_TRUE(mat->main_texture.same(eng::Ref<eng::Texture2D>(tex)));

    // A destroyed asset is made again from its file.
    eng::destroy_now(*tex);
    auto again = BuiltIn::load("BuildOut/Textures/face");
    ASSERT_TRUE(again);
    // The old handle refers to the destroyed texture, so the new load must give a different
    // object, and the count below shows a second read.
    EXPECT_FALSE(again.same(face));
    EXPECT_EQ(reads[(root() / "BuildOut/Textures/face.png").string()], 2);

    // Unloading destroys what the store made, sprites of atlases included.
    eng::Ref<eng::Sprite> ok = atlas->get_sprite("btn_ok");
    // The handles held here do not keep the assets alive: after this call both the texture and the
    // atlas sprite read as empty.
    BuiltIn::unload_all();
    EXPECT_FALSE(again);
    EXPECT_FALSE(ok);
}

TEST_F(AssetStoreTest, SpriteAndTextureRequestsAreLoggedAndFixtureAtlasesAnswerAnyName) {
    put("BuildOut/SpriteAtlas/Strict.spriteatlas", R"({"sprites":["a"]})");
    put("BuildOut/SpriteAtlas/Any.spriteatlas", R"({"any_name": true})");
    // Here any_name is a number instead of true or false, so the file is refused although its
    // sprite list is well formed.
    put("BuildOut/SpriteAtlas/Bad.spriteatlas", R"({"any_name": 1, "sprites":[]})");
    auto* strict = dynamic_cast<eng::SpriteAtlas*>(BuiltIn::load("BuildOut/SpriteAtlas/Strict").get());
    auto* any = dynamic_cast<eng::SpriteAtlas*>(BuiltIn::load("BuildOut/SpriteAtlas/Any").get());
    ASSERT_TRUE(strict && any);
    EXPECT_FALSE(BuiltIn::load("BuildOut/SpriteAtlas/Bad"));
    EXPECT_FALSE(strict->get_sprite("b"));
    eng::Ref<eng::Sprite> made = any->get_sprite("award_frame_3");
    ASSERT_TRUE(made);
    EXPECT_EQ(made->name(), "award_frame_3");
    // The atlas keeps the sprite it made up for this name, so asking again returns the same
    // object.
    EXPECT_TRUE(any->get_sprite("award_frame_3").same(made)) << "made once";
    EXPECT_FALSE(BuiltIn::load("BuildOut/Textures/CardHead/cs1", &eng::rt::type_of<eng::Texture2D>()));
    BuiltIn::load("BuildOut/Texts/none");  // not a texture: not logged
    // This local hides the fixture's log member: from here on, log means the record of requests,
    // not the engine's messages.
    const auto& log = eng::asset_requests();
    // Every request is listed in order, including the failed "b" and the repeat of "award_frame_3"
    // that was answered with an existing sprite.
    EXPECT_EQ(log.sprites, (std::vector<eng::SpriteRequest>{
                               {"Strict", "b"}, {"Any", "award_frame_3"}, {"Any", "award_frame_3"}}));
    EXPECT_EQ(log.textures, (std::vector<std::string>{"BuildOut/Textures/CardHead/cs1"}));
    eng::Engine::instance().reset();
    EXPECT_TRUE(eng::asset_requests().sprites.empty() && eng::asset_requests().textures.empty());
}

TEST_F(AssetStoreTest, MalformedFilesGiveNothingWithTheReason) {
    // A name listed twice fails the whole atlas instead of letting one entry win. The message
    // joins the path, the kind of error and the reason.
    put("BuildOut/SpriteAtlas/Bad.spriteatlas", "{\"sprites\":[\"a\",\"a\"]}");
    // The file is found by its stem, but its extension has no decoder, so the load fails with a
    // message of its own.
    put("BuildOut/Data/x.unknownkind", "?");
    EXPECT_FALSE(BuiltIn::load("BuildOut/SpriteAtlas/Bad"));
    EXPECT_TRUE(log->has(LogLevel::Error, "BuildOut/SpriteAtlas/Bad.spriteatlas: FormatException: sprite 'a' appears twice"));
    EXPECT_FALSE(BuiltIn::load("BuildOut/Data/x"));
    EXPECT_TRUE(log->has(LogLevel::Error, "no decoder for '.unknownkind' files: BuildOut/Data/x.unknownkind"));
}

// References run both ways: the root's Probe names btn before btn appears in the text, and btn's
// click names the Probe on the root. Hidden combines an inactive object with a disabled component,
// so that both flags can be checked apart.
constexpr const char* kDialog = R"({"format":"zr.template/1","root":
  {"id":"root","name":"Dialog","layer":5,"components":[{"type":"Probe","target":{"ref":"btn"}}],
   "children":[
     {"id":"btn","name":"Btn_Ok","tag":"Button","transform":{"position":[1,2,3]},
      "components":[{"type":"Image","sprite":{"asset":"BuildOut/SpriteAtlas/Common.spriteatlas","sprite":"btn_ok"}},
                    {"type":"Button","on_click":[{"target":{"ref":"root","component":"Probe"},"method":"OnClickOk","args":["1"]}]}]},
     {"name":"Hidden","active":false,"components":[{"type":"Text","text":"hi","enabled":false}]}]}})";

TEST_F(AssetStoreTest, TemplatesArePrototypesThatInstantiateIntoLiveTrees) {
    // The dialog's Image takes its sprite from this atlas, so the atlas has to be on disk before
    // the template is loaded.
    put("BuildOut/SpriteAtlas/Common.spriteatlas", "{\"sprites\":[\"btn_ok\"]}");
    put("BuildOut/UI/Dialog.prefab", kDialog);
    auto loaded = BuiltIn::load("BuildOut/UI/Dialog", &eng::rt::type_of<eng::SceneObject>());
    ASSERT_TRUE(loaded);
    auto* proto = static_cast<eng::SceneObject*>(loaded.get());
    EXPECT_EQ(proto->name(), "Dialog");
    // A prototype stays out of the running game: it is not active, its Probe has not woken, and a
    // search of the scenes does not find it.
    EXPECT_FALSE(proto->active_in_hierarchy());
    EXPECT_EQ(g_awakes, 0);
    EXPECT_EQ(eng::Scenes::find("Dialog"), nullptr);

    eng::Ref<eng::SceneObject> copy = eng::instantiate(*proto);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->name(), "Dialog(Clone)");
    EXPECT_TRUE(copy->active_in_hierarchy());
    // Exactly one wake-up: the copy's Probe. A prototype that woke as well would make it two.
    EXPECT_EQ(g_awakes, 1);
    EXPECT_EQ(copy->layer(), 5);
    eng::Transform* btn = copy->transform().find("Btn_Ok");
    ASSERT_NE(btn, nullptr);
    EXPECT_EQ(btn->owner().tag(), "Button");
    EXPECT_EQ(btn->local_position(), (eng::Vec3{1, 2, 3}));
    auto* image = btn->owner().get<eng::Image>();
    ASSERT_NE(image, nullptr);
    ASSERT_TRUE(image->sprite);
    EXPECT_EQ(image->sprite->name(), "btn_ok");
    // References inside the tree point into the copy.
    EXPECT_TRUE(copy->get<Probe>()->target.same(eng::Ref<eng::SceneObject>(&btn->owner())));
    auto* click = btn->owner().get<eng::Button>();
    ASSERT_NE(click, nullptr);
    ASSERT_EQ(click->persistent_calls.size(), 1u);
    // The call's target was written as an object id plus a component type. It must be the copy's
    // Probe, or a click on the copy would reach the prototype.
    EXPECT_EQ(click->persistent_calls[0].target.get(), copy->get<Probe>());
    EXPECT_EQ(click->persistent_calls[0].method, "OnClickOk");
    EXPECT_EQ(click->persistent_calls[0].args, std::vector<std::string>{"1"});
    eng::Transform* hidden = copy->transform().find("Hidden");
    ASSERT_NE(hidden, nullptr);
    // active_self reads the object's own flag, so the result does not depend on its parents.
    EXPECT_FALSE(hidden->owner().active_self());
    EXPECT_EQ(hidden->owner().get<eng::Text>()->text, "hi");
    // The component's enabled flag is kept apart from the object's active flag and survives the
    // copy too.
    EXPECT_FALSE(hidden->owner().get<eng::Text>()->enabled());

    // Unloading destroys the prototype, not the copies.
    BuiltIn::unload_all();
    EXPECT_FALSE(loaded);
    EXPECT_TRUE(copy);
}

TEST_F(AssetStoreTest, BadTemplatesFailWithTheReason) {
    // Pairs a template with a piece of the message that its failure must log.
    struct Case {
        const char* json;
        const char* reason;
    };
    std::vector<Case> table = {
        {R"({"format":"zr.template/1","root":{"components":[{"type":"Nope"}]}})", "unknown component type 'Nope'"},
        {R"({"format":"zr.template/1","root":{"components":[{"type":"Probe","target":{"ref":"x"}}]}})",
         "unknown object id 'x'"},
        {R"({"format":"zr.template/1","root":{"id":"a","children":[{"id":"a"}]}})", "object id 'a' appears twice"},
        {R"({"format":"other","root":{}})", "not a zr.template/1 file"},
        {R"({"format":"zr.template/1","root":{"active":"yes"}})", "\"active\" must be true or false"},
    };
    int i = 0;
    for (auto& c : table) {
        SCOPED_TRACE(c.json);
        // The number gives each row a path of its own, so no row can be answered by an earlier
        // one. The log is not cleared between rows, which works because each reason is a different
        // text.
        std::string name = "BuildOut/UI/Bad" + std::to_string(i++);
        put(name + ".prefab", c.json);
        EXPECT_FALSE(BuiltIn::load(name));
        EXPECT_TRUE(log->has(LogLevel::Error, c.reason));
    }
    // The second row holds a Probe, so a template that fails partway must not wake the components
    // it has already read.
    EXPECT_EQ(g_awakes, 0);
}

TEST_F(AssetStoreTest, PacksLoadByPathOrBareNameAndUnloadTheirAssets) {
    fs::path file = streaming_root() / "ZRAssetBundles" / "hot_ui.ab";
    // The dependency is recorded by name only: the pack below opens although no pack of that name
    // is open.
    PackWriter("hot_ui.ab")
        .add("Assets/ResourcesHot/BuildOut/UI/Tip.txt", std::string_view("tip"))
        .add("Assets/ResourcesHot/BuildOut/UI/Face.png", png_header(2, 2))
        .depends_on("hot_spriteatlas.ab")
        .write(file);
    std::string error;
    auto pack = AssetPack::open(file.string(), &error);
    ASSERT_TRUE(pack) << error;
    EXPECT_EQ(pack->name(), "hot_ui.ab");
    EXPECT_EQ(pack->dependencies(), std::vector<std::string>{"hot_spriteatlas.ab"});

    auto tip = pack->load("Assets/ResourcesHot/BuildOut/UI/Tip.txt");
    ASSERT_TRUE(tip);
    EXPECT_EQ(static_cast<eng::TextAsset*>(tip.get())->text(), "tip");
    // Paths in a pack are matched without regard to case, and the next line finds the same object
    // by its bare name without folder or extension.
    EXPECT_TRUE(pack->load("assets/resourceshot/buildout/ui/tip.txt").same(tip));
    EXPECT_TRUE(pack->load("Tip").same(tip));
    EXPECT_FALSE(pack->load("Assets/ResourcesHot/BuildOut/UI/Missing.txt"));
    // The entry exists but is text, so asking for a texture gives nothing.
    EXPECT_FALSE(pack->load("Assets/ResourcesHot/BuildOut/UI/Tip.txt", &eng::rt::type_of<eng::Texture2D>()));

    // Asynchronous loads finish in a later frame, with or without an asset.
    auto op = pack->load_async("Assets/ResourcesHot/BuildOut/UI/Face.png");
    // The operation for a missing entry completes like any other; only its empty asset shows the
    // failure.
    auto missing = pack->load_async("Assets/ResourcesHot/BuildOut/UI/Nothing.png");
    EXPECT_FALSE(op->is_done());
    step();
    EXPECT_TRUE(op->is_done());
    EXPECT_TRUE(missing->is_done());
    ASSERT_TRUE(op->asset());
    EXPECT_EQ(static_cast<eng::Texture2D*>(op->asset().get())->width, 2);
    EXPECT_FALSE(missing->asset());

    // Left unfinished on purpose when the pack is unloaded. The step below must still complete it,
    // with an empty asset, so that nothing waits on it forever.
    auto late = pack->load_async("Tip");
    pack->unload();
    EXPECT_FALSE(tip);
    EXPECT_FALSE(op->asset());
    // The pack object outlives its unload but no longer answers requests.
    EXPECT_FALSE(pack->load("Tip"));
    step();
    EXPECT_TRUE(late->is_done());
    EXPECT_FALSE(late->asset());
    EXPECT_TRUE(AssetPack::open_packs().empty());
}

TEST_F(AssetStoreTest, MalformedPacksAreRefusedWithTheReason) {
    fs::path dir = streaming_root() / "ZRAssetBundles";
    fs::create_directories(dir);
    // A valid pack with a single entry of three bytes, which are the last bytes of the file. The
    // broken variants below are cut or altered from it.
    eng::Bytes good = PackWriter("p.ab").add("a.txt", std::string_view("abc")).build();
    // Returns the full path of the file written, so a call can stand directly in a table row.
    auto write = [&](const std::string& name, const eng::Bytes& b) {
        std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(b.data()),
                                                            static_cast<std::streamsize>(b.size()));
        return (dir / name).string();
    };
    eng::Bytes bad_magic = good;
    bad_magic[0] = 'X';
    // 20 bytes cover the 12 in front of the header and only 8 of the header itself, so the cut
    // falls inside the JSON.
    eng::Bytes truncated(good.begin(), good.begin() + 20);
    eng::Bytes short_data(good.begin(), good.end() - 1);  // the entry runs past the end
    // A pack made by hand from a header and its data.
    auto handMade = [](const eng::Json& header, std::string_view data) {
        const std::string h = eng::json::dump(header);
        // Eight bytes of magic, then the header length in four bytes, lowest first. Only the
        // lowest is filled in, so a header passed here must stay below 256 bytes.
        eng::Bytes b{'Z', 'R', 'P', 'A', 'C', 'K', '0', '1', static_cast<uint8_t>(h.size()), 0, 0, 0};
        b.insert(b.end(), h.begin(), h.end());
        b.insert(b.end(), data.begin(), data.end());
        return b;
    };
    // The entry is empty and starts at 0, so it fits the file and the path alone is what gets it
    // refused.
    eng::Bytes escaping = handMade(eng::Json{{"entries", {{{"path", "../x"}, {"offset", 0}, {"size", 0}}}}}, "");
    // One byte of the entry damaged in place: size and index still agree.
    eng::Bytes damaged = good;
    // Flips one bit of the last data byte, turning 'c' (0x63) into 'C' (0x43). The length stays
    // the same, so only the checksum can notice.
    damaged.back() ^= 0x20;
    // Describes the three data bytes with the given checksum; a null leaves the field out
    // altogether.
    auto entry = [](eng::Json crc) {
        eng::Json e{{"path", "a.txt"}, {"offset", 0}, {"size", 3}};
        if (!crc.is_null()) e["crc32"] = crc;
        return eng::Json{{"entries", {e}}};
    };
    const int64_t abc = 0x352441C2;  // CRC-32 of "abc"

    struct Case {
        std::string file;
        const char* reason;
    };
    // The checksum rows cover a well-formed value that does not match the data, a value given as
    // text, and -1 and 2^32, the nearest integers outside the 32-bit range. The absent file
    // expects the system's own error text.
    std::vector<Case> table = {
        {write("magic.ab", bad_magic), "not an asset pack"},
        {write("trunc.ab", truncated), "truncated asset pack"},
        {write("short.ab", short_data), "asset pack entry outside the file: a.txt"},
        {write("escape.ab", escaping), "asset pack entry with a refused path"},
        {write("damaged.ab", damaged), "asset pack entry damaged (checksum): a.txt"},
        {write("crcother.ab", handMade(entry(abc), "abd")), "asset pack entry damaged (checksum): a.txt"},
        {write("crctext.ab", handMade(entry("352441c2"), "abc")), "malformed asset pack entry"},
        {write("crcneg.ab", handMade(entry(-1), "abc")), "malformed asset pack entry"},
        {write("crcbig.ab", handMade(entry(int64_t{1} << 32), "abc")), "malformed asset pack entry"},
        {(dir / "absent.ab").string(), "No such file or directory"},
    };
    // Reasons are matched as substrings, so the message may carry more around them.
    for (auto& c : table) {
        std::string error;
        EXPECT_FALSE(AssetPack::open(c.file, &error)) << c.file;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.file << ": " << error;
    }
    // The same table again for check, which must refuse each file that open refuses, and for the
    // same reason.
    for (auto& c : table) {
        std::string error;
        EXPECT_FALSE(AssetPack::check(c.file, &error)) << c.file;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.file << ": " << error;
    }
    // The unaltered bytes open, which shows that the refusals above come from the changes made and
    // not from the way the files are written.
    EXPECT_TRUE(AssetPack::open(write("good.ab", good)));
    EXPECT_TRUE(AssetPack::check(write("crcright.ab", handMade(entry(abc), "abc"))));
    // Packs written before entries carried a checksum still open.
    auto older = AssetPack::open(write("older.ab", handMade(entry(nullptr), "abc")));
    ASSERT_TRUE(older);
    EXPECT_EQ(older->asset_paths(), std::vector<std::string>{"a.txt"});
    // The writer gives every entry zlib's CRC-32 of its bytes.
    const std::string header(good.begin() + 12, good.end() - 3);
    // Cutting off the 12 leading bytes and the 3 bytes of data leaves just the JSON text.
    EXPECT_EQ(eng::json::parse(header)["entries"][0]["crc32"], abc);
    // A pack the reader would refuse for a path twice is not written at all.
    PackWriter twice("twice.ab");
    twice.add("ui/a.txt", std::string_view("1"));
    // "ui//a.txt" normalises to "ui/a.txt", which is already taken. The error comes from add,
    // before any file is written.
    EXPECT_THROW(twice.add("ui//a.txt", std::string_view("2")), std::invalid_argument);
}

TEST_F(AssetStoreTest, ScenesOfAnOpenPackLoadByName) {
    fs::path file = streaming_root() / "ZRAssetBundles" / "unity_arena.unity.ab";
    PackWriter("unity_arena.unity.ab")
        .add("Assets/ResourcesHot/BuildOut/Scenes/Arena.unity",
             std::string_view(R"({"format":"zr.scene/1","roots":[{"name":"Map","components":[{"type":"Probe"}]},{"name":"Camera"}]})"))
        .write(file);
    auto pack = AssetPack::open(file.string());
    ASSERT_TRUE(pack);
    // A scene takes its name from the file, without folder and extension.
    EXPECT_EQ(pack->scene_names(), std::vector<std::string>{"Arena"});
    // Nothing registers the scene by hand here: opening the pack is enough for Scenes to find it
    // by name.
    eng::Scene* scene = eng::Scenes::load("Arena");
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->root_count(), 2u);
    EXPECT_EQ(scene->roots()[0]->name(), "Map");
    EXPECT_NE(eng::Scenes::find("Camera"), nullptr);
    // Unlike a template's prototype, the objects of a loaded scene are live, so the Probe on Map
    // has woken once.
    EXPECT_EQ(g_awakes, 1);

    pack->unload();
    // After the unload the name still gives a scene, but its file is gone with the pack, so the
    // failure shows in the log and not in the return value.
    ASSERT_NE(eng::Scenes::load("Arena"), nullptr);
    EXPECT_TRUE(log->has(LogLevel::Error, "scene file is not loaded: Assets/ResourcesHot/BuildOut/Scenes/Arena.unity"));
}

}  // namespace

namespace {

// A template whose root label takes its font from `font_path`.
std::string LabelTemplate(const std::string& font_path) {
    // The path is pasted between two pieces of JSON without escaping, so it must not hold quotes
    // or backslashes. It may name another template, which is how the tests below build chains and
    // cycles.
    return R"({"format":"zr.template/1","root":{"components":[{"type":"Text","text":"x","font":{"asset":")" +
           font_path + R"("}}]}})";
}

TEST_F(AssetStoreTest, TemplatesThatReferToThemselvesFailAsFormatErrors) {
    // A pack entry naming itself: the decode must not recurse into itself.
    fs::path file = streaming_root() / "ZRAssetBundles" / "hot_ui.ab";
    // Used both as the entry's path and as the reference inside it, which makes the shortest
    // possible cycle.
    const std::string self = "Assets/ResourcesHot/BuildOut/UI/Self.prefab";
    PackWriter("hot_ui.ab").add(self, LabelTemplate(self)).write(file);
    std::string error;
    auto pack = AssetPack::open(file.string(), &error);
    // Opening succeeds: the cycle is reported only when the entry is loaded and its references are
    // followed.
    ASSERT_TRUE(pack) << error;
    EXPECT_FALSE(pack->load(self));
    EXPECT_EQ(log->count(LogLevel::Error, self + ": FormatException: asset reference cycle: " + self + " -> " + self),
              1);

    // A -> B -> A in the built-in store: both files fail, whichever loads first.
    put("BuildOut/UI/A.prefab", LabelTemplate("BuildOut/UI/B.prefab"));
    put("BuildOut/UI/B.prefab", LabelTemplate("BuildOut/UI/A.prefab"));
    // Cleared because the first half has already logged a cycle message, and the checks below must
    // see only new ones.
    log->clear();
    // Loading A decodes B, which asks for A while A is still being decoded. B fails there with the
    // whole chain in its message, and A then fails in turn.
    EXPECT_FALSE(BuiltIn::load("BuildOut/UI/A"));
    EXPECT_TRUE(log->has(LogLevel::Error, "BuildOut/UI/B.prefab: FormatException: asset reference cycle: "
                                          "BuildOut/UI/A.prefab -> BuildOut/UI/B.prefab -> BuildOut/UI/A.prefab"));
    EXPECT_TRUE(log->has(LogLevel::Error, "BuildOut/UI/A.prefab: FormatException: asset reference cycle"));
    // Starts the same cycle from its other end, so the result does not depend on which file is
    // asked for first.
    EXPECT_FALSE(BuiltIn::load("BuildOut/UI/B"));
    EXPECT_FALSE(BuiltIn::load("BuildOut/UI/A"));  // nothing half-made was kept
}

TEST_F(AssetStoreTest, ReferenceChainsAndObjectNestingAreBounded) {
    // A chain of templates: 8 links load, 20 are refused as a whole.
    auto chain = [&](const std::string& prefix, int links) {
        // Each file refers to the next number, and the file numbered links ends the chain at the
        // font. For 8 links that makes Short0 to Short8, nine templates in all.
        for (int i = 0; i < links; ++i)
            put("BuildOut/UI/" + prefix + std::to_string(i) + ".prefab",
                LabelTemplate("BuildOut/UI/" + prefix + std::to_string(i + 1) + ".prefab"));
        put("BuildOut/UI/" + prefix + "Font.ttf", "font");
        put("BuildOut/UI/" + prefix + std::to_string(links) + ".prefab",
            LabelTemplate("BuildOut/UI/" + prefix + "Font.ttf"));
    };
    chain("Short", 8);
    // One load follows the whole chain. A template in the font field is no format error, so only
    // the depth decides the outcome.
    EXPECT_TRUE(BuiltIn::load("BuildOut/UI/Short0"));
    chain("Long", 20);
    EXPECT_FALSE(BuiltIn::load("BuildOut/UI/Long0"));
    // The message names Long0, the file asked for, and not just the deep one where the bound was
    // passed.
    EXPECT_TRUE(log->has(LogLevel::Error, "BuildOut/UI/Long0.prefab: FormatException: asset references nest deeper"));

    // Two files sharing one reference is no cycle.
    put("BuildOut/UI/Shared.ttf", "font");
    put("BuildOut/UI/Left.prefab", LabelTemplate("BuildOut/UI/Shared.ttf"));
    // Reaches Shared.ttf twice, through Left and from its own child. Only a reference back to an
    // asset still being decoded is a cycle, so this must load.
    put("BuildOut/UI/Top.prefab",
        R"({"format":"zr.template/1","root":{"components":[{"type":"Text","font":{"asset":"BuildOut/UI/Left.prefab"}}],)"
        R"("children":[{"components":[{"type":"Text","font":{"asset":"BuildOut/UI/Shared.ttf"}}]}]}})");
    EXPECT_TRUE(BuiltIn::load("BuildOut/UI/Top"));

    // Objects nested past the bound: a format error, not a deep recursion.
    auto nested = [](int levels) {
        std::string open, close;
        // Opening and closing text grow together: two levels give
        // {"children":[{"children":[{}]}]}, one object more than the number of levels.
        for (int i = 0; i < levels; ++i) {
            open += R"({"children":[)";
            close += "]}";
        }
        return R"({"format":"zr.template/1","root":)" + open + "{}" + close + "}";
    };
    put("BuildOut/UI/Deep.prefab", nested(5000));
    EXPECT_FALSE(BuiltIn::load("BuildOut/UI/Deep"));
    EXPECT_TRUE(log->has(LogLevel::Error, "BuildOut/UI/Deep.prefab: FormatException: objects nest deeper than 256"));
    // 201 objects in one line stay under the bound of 256, so deep but reasonable trees still
    // load.
    put("BuildOut/UI/Fine.prefab", nested(200));
    EXPECT_TRUE(BuiltIn::load("BuildOut/UI/Fine"));
}

}  // namespace
