#pragma once
// The museum screens against the game server: the museum fixture with the
// screens' templates from the binding skeletons (the headers carrying their
// flash child), the submission, award, dialogue and sparkle templates, the
// grey shader and the atlases; item pictures "pic" + id for 101 and 701 to
// 704; area "a7" with items 701 to 704, area "a8" with 801 and 803 (no 802);
// the top levels' cost rows of area "a1"; dialogues "dlg1" and "d1"; and a
// map dialog with no units yet.
#include <sqlite3.h>

#include <fstream>
#include <string>
#include <vector>

#include "data/Cookie.h"
#include "engine/ui/rect.h"
#include "flow/FlowDialogs.h"
#include "framework/HotGameObjectExt.h"
#include "modes/CollectionDialogs.h"
#include "modes/collection/museum/screens/MuseumAnimalScreens.h"
#include "modes/collection/museum/screens/MuseumDialog.h"
#include "modes/collection/museum/screens/MuseumItemScreens.h"
#include "player/ResourceItem.h"
#include "tests/modes/collection/museum/museum_fixture.h"
#include "tests/support/arena_templates.h"
#include "tests/support/award_templates.h"
#include "tests/support/dialogue_templates.h"
#include "tests/support/submit_templates.h"
#include "tests/support/tree_paths.h"
#include "tilemap/TileGrid.h"
#include "tilemap/TileUnitItem.h"
#include "tilemap/TilemapDialog.h"
#include "ui/Dialogs.h"
#include "ui/bindings/Museum.h"
#include "ui/bindings/generated/Museum.h"
#include "ui/text/MagicText.h"

namespace museum_testing {

namespace screens_tpl = testing_support::award_templates;

inline constexpr const char* kSparklePath = "BuildOut/Art/EffectUI_q41/ef_ui_shanshuo.prefab";
inline constexpr float kSparkleLength = 0.5f;

// Gives the widget scripts their engine components (an image under an image
// or a button script, a text under a label script), the bonus lines' texts
// their per-character animation and every node named "GO_Head" its flash
// child.
inline void MuseumFurnish(screens_tpl::Json& node) {
    screens_tpl::Json& components = node["components"];
    screens_tpl::Json added = screens_tpl::Json::array();
    for (const auto& c : components) {
        const std::string script = c.value("hotBehaviourName", "");
        if (script == "UIImage") added.push_back(screens_tpl::Type("Image"));
        if (script == "UILabel") added.push_back(screens_tpl::Type("Text"));
        if (script == "UIButton") {
            added.push_back(screens_tpl::Type("Image"));
            added.push_back(screens_tpl::Type("Button"));
        }
    }
    for (const auto& c : added) components.insert(components.begin() + 1, c);
    // The bonus lines' texts carry the per-character animation.
    const std::string name = node.value("name", "");
    if (name == "Text_Porp_Desc" || name == "Text_Desc")
        for (const auto& c : screens_tpl::Json(components))
            if (c.value("type", "") == "Text") components.push_back(screens_tpl::Type("MagicText"));
    // The museum dialog: the area tabs' toggle group, and the type tabs'
    // selection mark and badge.
    if (name == "LabelButton") components.push_back(screens_tpl::Type("ToggleGroup"));
    if (name == "MuseumType" || name == "MuseumTypeAnimal") {
        const std::string mark = name + "_Select", red = name + "_RedPoint";
        for (auto& c : components)
            if (c.value("hotBehaviourName", "") == "MuseumTypeSelectCtrl")
                c["_referencesObject"] = {{"selectImage", {{"ref", mark}}}, {"RedPoint", {{"ref", red}}}};
        node["children"].push_back(screens_tpl::Plain("Select", mark.c_str()));
        node["children"].push_back(screens_tpl::Plain("RedPoint", red.c_str()));
    }
    if (node.value("name", "") == "GO_Head") {
        if (!node.contains("children")) node["children"] = screens_tpl::Json::array();
        node["children"].push_back(screens_tpl::Plain(museum_screens::kHeadFlash, nullptr, false));
    }
    if (node.contains("children"))
        for (auto& child : node["children"]) MuseumFurnish(child);
}

inline void WriteMuseumScreenTemplates(const std::filesystem::path& store) {
    for (const char* name : {"MuseumDialog", "MuseumItem", "MuseumItemInfo", "MuseumItemInfoDialog", "MuseumItemActivation",
                             "MuseumItemUpgradeDialog", "PropItemDesc", "MuseumAnimalItem", "MuseumAnimalInfo",
                             "MuseumAnimalActivation", "MuseumAnimalUpgradeDialog"}) {
        const std::string rel = std::string("BuildOut/ScenePrefabs/Museum/") + name + ".prefab";
        std::ifstream in(std::filesystem::path(ZR_BINDING_SKELETONS) / rel, std::ios::binary);
        screens_tpl::Json file = screens_tpl::Json::parse(in);
        testing_support::arena_templates::Furnish(file["root"], {});
        MuseumFurnish(file["root"]);
        screens_tpl::WriteTemplate(store, rel, file["root"]);
    }
    screens_tpl::WriteFile(store / (std::string(MuseumSelectAreaCtrl::kTemplate) + ".prefab"), kMuseumAreaTemplate);
    testing_support::WriteSubmitResourceTemplates(store);
    testing_support::WriteDialogueTemplates(store);
    testing_support::WriteMaskTemplate(store);
    screens_tpl::WriteTemplate(store, kSparklePath,
                               screens_tpl::Node("ef_ui_shanshuo", {{{"type", "ParticleSystem"}, {"duration", kSparkleLength}}}));
    screens_tpl::WriteFile(store / "BuildOut/Shaders/Q41/UI/Gray.shader", R"({"name":"Q41/UI/Gray"})");
    for (const char* atlas : {"Museum", "MuseumItem"})
        screens_tpl::WriteFile(store / "BuildOut/SpriteAtlas" / (std::string(atlas) + ".spriteatlas"), R"({"any_name": true})");
}

class MuseumScreensTest : public MuseumTest {
protected:
    std::vector<ConfigTable> MoreTables() override {
        std::vector<ConfigTable> tables = MuseumTest::MoreTables();
        for (auto& t : tables) {
            if (t.name == "t_museum_item_info") {
                for (const char* id : {"701", "702", "703", "704", "801", "803"}) {
                    const std::string area = id[0] == '7' ? "a7" : "a8";
                    t.rows.push_back({id, std::string("物") + id, "", "2", "", "", "", "", "3", "", area, "40", "", "", ""});
                }
            }
            // Top-level cost rows, so that a top-level entry can be upgradable.
            if (t.name == "t_museum_item_upgrade_cost") t.rows.push_back({"a1", "3", "5,2,12", "5,2,22", "5,2,32"});
            if (t.name == "t_museum_animal_upgrade_cost") t.rows.push_back({"a1", "3", "5,2,42", "", ""});
        }
        tables.push_back({"t_dialogue_pool",
                          {"id", "sort_id", "talker_name", "talk_content"},
                          {{"dlg1", "1", "老人", "好物"}, {"d1", "1", "老人", "熊来了"}}});
        return tables;
    }
    void SetUp() override {
        MuseumTest::SetUp();
        AddItemPictures({"101", "701", "702", "703", "704"});
        WriteMuseumScreenTemplates(store);
        HotBehaviour::SetLanguageLookup([](const std::string& key) -> std::string {
            if (key == "957") return "{0}{1}]{2}";
            if (key == "963") return "{0}未开放";
            if (key == "967") return "{0}长大了";
            return "L" + key;
        });
        map = std::make_shared<TilemapDialog>();
        Dialogs::SetTilemapDialog(map);
        step();
        log->clear();
    }
    void TearDown() override {
        Dialogs::SetTilemapDialog(nullptr);
        HotBehaviour::SetLanguageLookup({});
        MuseumTest::TearDown();
    }

    // The item pictures: resource rows of type 13, added to a copy of the open
    // configuration, which is opened instead.
    void AddItemPictures(const std::vector<std::string>& ids) {
        const std::string file = (device_root / "museum.db").string();
        std::filesystem::copy_file(device_root / "scale.db", file, std::filesystem::copy_options::overwrite_existing);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        for (const auto& id : ids) {
            const std::string sql = "insert into t_resourece_info(r_type, r_id, name, rarity, desc, img, forward) values('13','" +
                                    id + "','n" + id + "','1','','pic" + id + "','')";
            EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
        }
        sqlite3_close(db);
        ZRSqlite::inst().Init(file);
    }

    // The player owns `count` of (5, id): the resource rows the costs are
    // tested against and the held record a spend takes from.
    void Have(int id, int64_t count) {
        Own(id, count);
        Hold(id, count);
    }
    // A map unit on `tile` without flows, listed by the map dialog.
    std::shared_ptr<TileUnitItem> Unit(int tile) {
        auto go = eng::SceneObject::create("unit" + std::to_string(tile), &ui.panel->transform());
        go->add<eng::LayoutRect>();
        auto view = HotGameObjectExt::AddHotComponent<TileUnitItem>(*go);
        view->BindTileUnit(TileUnit::Create(tile));
        map->units.push_back(Hot<TileUnitItem>(view));
        // Renamed on every check of the map's units.
        go->set_name("unchecked");
        return view;
    }
    static bool Checked(const TileUnitItem& unit) { return unit.gameObject->name() != "unchecked"; }

    std::shared_ptr<MuseumItemCtrl> ItemEntry(const std::string& id) {
        auto entry = MuseumItemCtrl::Create(&ui.panel->transform(), museum->GetMuseum(id), museum->GetData(id));
        step();
        return entry;
    }
    std::shared_ptr<MuseumAnimalItemCtrl> AnimalEntry(const std::string& id) {
        auto entry = MuseumAnimalItemCtrl::Create(&ui.panel->transform(), museum->GetAnimal(id), museum->GetAnimalData(id));
        step();
        return entry;
    }
    // The live dialogs of class T under the UI root that are shown.
    template <class T>
    static std::vector<std::shared_ptr<T>> ShownDialogs() {
        std::vector<std::shared_ptr<T>> out;
        auto root = UIRoot::Instance();
        if (!root || !root->gameObject) return out;
        for (auto& d : HotGameObjectExt::GetHotComponentsInChildren<T>(*root->gameObject, false))
            if (!IsNone(d) && d->shown()) out.push_back(d);
        return out;
    }
    // Opens the info dialog with (kind, id, type) and lets it show.
    std::shared_ptr<MuseumItemInfoDialog> OpenInfo(int kind, int id, int type) {
        auto dialog = UIDialog::CreateDialog<MuseumItemInfoDialog>();
        const eng::rt::Args args{kind, id, type};
        UIUtils::ShowBlur(dialog, &args);
        step(3);
        return dialog;
    }
    // The texts of the bonus lines under `group`, in order.
    static std::vector<std::string> LineTexts(const eng::Ref<eng::SceneObject>& group) {
        std::vector<std::string> out;
        if (!group) return out;
        for (const auto& child : group->children()) {
            if (child->destroyed()) continue;
            auto line = UIWrapper::UIWrapper_PropItemDesc::BindValue(*child);
            const bool growth = line->Type1 && line->Type1->active_self();
            out.push_back((growth ? line->Text_Porp_Desc : line->Text_Desc)->text);
        }
        return out;
    }
    // Per line under `group`: its text animation is on.
    static std::vector<bool> LineAnimations(const eng::Ref<eng::SceneObject>& group) {
        std::vector<bool> out;
        if (!group) return out;
        for (const auto& child : group->children()) {
            if (child->destroyed()) continue;
            auto line = UIWrapper::UIWrapper_PropItemDesc::BindValue(*child);
            const bool growth = line->Type1 && line->Type1->active_self();
            auto* magic = (growth ? line->Text_Porp_Desc : line->Text_Desc)->owner().get<MagicText>();
            out.push_back(magic && magic->enabled());
        }
        return out;
    }
    // Per line under `group`: its effect plays.
    static std::vector<bool> LineFlashes(const eng::Ref<eng::SceneObject>& group) {
        std::vector<bool> out;
        if (!group) return out;
        for (const auto& child : group->children()) {
            if (child->destroyed()) continue;
            auto line = UIWrapper::UIWrapper_PropItemDesc::BindValue(*child);
            const bool growth = line->Type1 && line->Type1->active_self();
            const auto& effect = growth ? line->Type1Effect : line->Type2Effect;
            out.push_back(effect && effect->isPlay);
        }
        return out;
    }
    // Shows the museum dialog and answers its first item entry.
    static std::shared_ptr<MuseumItemCtrl> OverviewEntry() {
        auto overview = Dialogs::MuseumDialog();
        if (!overview->wrapper() || !overview->wrapper()->GO_Item_Parent) return nullptr;
        for (const auto& child : overview->wrapper()->GO_Item_Parent->children())
            if (!child->destroyed()) return HotGameObjectExt::GetHotComponent<MuseumItemCtrl>(*child);
        return nullptr;
    }
    void ShowOverview() {
        const eng::rt::Args none;
        UIUtils::ShowBlur(Dialogs::MuseumDialog(), &none);
        step(3);
    }
    static std::string Sprite(const eng::Ref<eng::Image>& image) { return image && image->sprite ? image->sprite->name() : ""; }
    static std::string Sprite(eng::Image* image) { return image && image->sprite ? image->sprite->name() : ""; }
    static std::string Shader(eng::Image* image) { return image && image->material ? image->material->shader_name : ""; }
    static std::shared_ptr<SubmitResourceDialog> Submission() { return Dialogs::SubmitResourceDialog(); }

    std::shared_ptr<TilemapDialog> map;
};

}  // namespace museum_testing
