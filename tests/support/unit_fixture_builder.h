#pragma once
// The asset side of battle units for tests: hero, pawn and mount model
// templates with the bones and renderers the army factory looks for, side
// coloured materials ("#" in the soldier's material key), head and weapon
// parts, skeletal ".anim" clips with lengths and baked ".asset" clips, and
// the shadow and phalanx templates; with the soldier rows that name them.
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cards/UnitParts.h"
#include "engine/json.h"
#include "tests/support/card_rows.h"
#include "tests/support/clip_asset_builder.h"
#include "tests/support/config_db.h"

namespace testing_support {

class UnitFixtureBuilder {
public:
    static constexpr const char* kHeroRoot = "BuildOut/ArmyAnimator/auto/";
    static constexpr const char* kPawnRoot = "BuildOut/ArmyVertAnimator/Pawn_q41/";
    static constexpr const char* kMaterialRoot = "BuildOut/Materials/Army_q41/";

    // `resources` is the built-in store's folder (the one holding "BuildOut");
    // the templates name their shared material by `assetRoot` + its path below
    // it ("Assets/ResourcesHot/" for files that go into packs).
    explicit UnitFixtureBuilder(std::filesystem::path resources, std::string assetRoot = "")
        : _root(std::move(resources)), _assetRoot(std::move(assetRoot)) {}

    // A soldier row whose model is `model`, material key `model` + "_#", head
    // `head`, and clips "<model>/<clip column>".
    static Cells SoldierRow(const std::string& id, const std::string& model, const std::string& head = "head",
                            const std::string& colliderRadius = "1") {
        Cells cells = card_rows::Soldier(id);
        cells = WithCells(cells, {{"model_role", model}, {"mat_role", model + "_#"}, {"head_model", head},
                                  {"collider_radius", colliderRadius}, {"collider_center", "0.5"},
                                  {"collider_height", "2"}});
        for (const auto& clip : SoldierBaseModel::kClips)
            cells = WithCells(cells, {{clip.column, model + "/" + clip.column}});
        return cells;
    }
    // The clip length of a column: 1 s plus a tenth per place in the clip list.
    static float ClipLength(const std::string& column) {
        for (size_t i = 0; i < std::size(SoldierBaseModel::kClips); ++i)
            if (column == SoldierBaseModel::kClips[i].column) return 1.0f + 0.1f * static_cast<float>(i);
        return 1;
    }

    // A hero model (and its large "_max" form) with its bones and renderers,
    // its clips and both side materials; `renderCtrl` gives its root the
    // render mode switcher, as the deck editor's models carry it.
    void Hero(const std::string& model, bool renderCtrl = false) {
        for (const std::string& name : {model, model + "_max"}) {
            eng::Json root =
                UnitRoot(name, {"hero_base_body", "hero_base_outline", "ef_glow"}, "ef_atk_jians", "Animator");
            if (renderCtrl)
                root["components"].push_back(
                    eng::Json{{"type", "HotBehaviourRef"}, {"hotBehaviourName", "ModelRenderCtrl"}});
            Template(std::string(kHeroRoot) + name, root);
        }
        Clips(kHeroRoot, model, true);
        Materials(model);
    }
    // A pawn model (level suffixed trail) with baked clips and both side materials.
    void Pawn(const std::string& model) {
        Template(std::string(kPawnRoot) + model,
                 UnitRoot(model, {"arm_body", "arm_body_outline", "plume", "ef_glow"}, "ef_atk_jians_LOD0",
                          "ZRAnimator"));
        Clips(kPawnRoot, model, false);
        Materials(model);
    }
    // A horse under the rider's root (heroes' or pawns'), its clips and materials.
    void Mount(const std::string& model, bool heroRider) {
        const char* root = heroRider ? kHeroRoot : kPawnRoot;
        Template(std::string(root) + model,
                 Node(model, {Renderer("horse_body")}, {eng::Json{{"type", heroRider ? "Animator" : "ZRAnimator"}}}));
        Clips(root, model, heroRider);
        Materials(model);
    }
    // Levels 0 to 2 of a head part.
    void Head(const std::string& name) {
        for (int i = 0; i < 3; ++i) {
            const std::string level = name + "_LOD" + std::to_string(i);
            Template("BuildOut/ModelPrefabs/head/" + level, Node(level, {Renderer(level + "_mesh")}));
        }
    }
    // A weapon or armour part with its material key `name` + "_#".
    void Weapon(const std::string& name) {
        Template("BuildOut/ModelPrefabs/Weapon/" + name, Node(name, {Renderer(name + "_mesh")}));
        for (const char* side : {"hong", "lan"}) Material("BuildOut/ModelPrefabs/Weapon/" + name + "_" + side + ".mat");
    }
    // Blob shadow, planar shadow and knife materials, the phalanx.
    void Shared() {
        Template("BuildOut/BattlePrefabs/BlobShadow", Node("BlobShadow", {Renderer("ef_blob")}));
        Template("BuildOut/BattlePrefabs/Phalanx", Node("Phalanx", {}));
        Material("BuildOut/Materials/PlanarShadow.mat");
        Material("BuildOut/Materials/mat_knife_hero.mat");
        Material("BuildOut/Materials/mat_knife_pawn.mat");
        File("BuildOut/ArmyAnimator/AnimCtrlOfBattleUnit_Override.overrideController", ControllerGraph());
    }
    // The units' controller graph: a state per action with its lower-case
    // slot; Idle, Move and Win loop; Move follows "SpeedRun", Attack "SpeedAtk".
    static std::string ControllerGraph() {
        eng::Json states = eng::Json::array();
        for (const char* name : {"None", "Birth", "Attack", "Idle", "Issue", "Repel", "Move", "Dead", "Win", "Special",
                                 "Fail"}) {
            std::string slot = name;
            for (char& c : slot) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            eng::Json st{{"name", name}, {"slot", slot}};
            const std::string n = name;
            st["loop"] = n == "Idle" || n == "Move" || n == "Win";
            if (n == "Move") st["speed"] = "SpeedRun";
            if (n == "Attack") st["speed"] = "SpeedAtk";
            states.push_back(st);
        }
        return eng::json::dump(eng::Json{{"states", states}});
    }

    void Remove(const std::string& assetPath) { std::filesystem::remove(_root / assetPath); }
    void File(const std::string& assetPath, const std::string& content) const {
        const auto p = _root / assetPath;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << content;
    }

private:
    static eng::Json Renderer(const std::string& name, const std::string& material = "") {
        eng::Json r{{"type", "Renderer"}};
        if (!material.empty()) r["materials"] = eng::Json::array({eng::Json{{"asset", material}}});
        return Node(name, {}, {r});
    }
    static eng::Json Node(const std::string& name, std::vector<eng::Json> children,
                          std::vector<eng::Json> components = {}) {
        return {{"name", name},
                {"transform", {{"position", {0, 0, 0}}}},
                {"components", components},
                {"children", children}};
    }
    // Body renderers, bones, anchors and the weapon trail.
    // `animator`: the model's animation component ("Animator" skeletal, "ZRAnimator" baked).
    eng::Json UnitRoot(const std::string& model, const std::vector<std::string>& renderers,
                       const std::string& trail, const std::string& animator) const {
        std::vector<eng::Json> children;
        for (const auto& r : renderers) children.push_back(Renderer(r, _assetRoot + kOwnMaterial));
        children.push_back(Renderer(trail));
        children.push_back(Node("Bip01", {Node("Bip01 Spine", {Node("Bip01 Head", {})}), Node("L_Hand", {}),
                                          Node("R_Hand", {})}));
        for (const char* anchor : {"buff_foot", "hit_anchor1", "attak_anchor"}) children.push_back(Node(anchor, {}));
        // Which template was instantiated, once the root is renamed.
        children.push_back(Node("model:" + model, {}));
        return Node(model, children, {eng::Json{{"type", animator}}});
    }
    void Template(const std::string& path, const eng::Json& root) {
        File(path + ".prefab", eng::json::dump(eng::Json{{"format", "zr.template/1"}, {"root", root}}));
        Material(kOwnMaterial);
    }
    void Material(const std::string& path) { File(path, R"({"shader":"Unlit"})"); }
    void Materials(const std::string& model) {
        for (const char* side : {"hong", "lan"}) Material(std::string(kMaterialRoot) + model + "_" + side + ".mat");
    }
    void Clips(const std::string& root, const std::string& model, bool skeletal) {
        for (const auto& clip : SoldierBaseModel::kClips) {
            const std::string path = root + model + "/" + clip.column;
            const float length = ClipLength(clip.column);
            if (skeletal) File(path + ".anim", eng::json::dump(eng::Json{{"length", length}}));
            // No vertices: a template's ZRAnimator binds no meshes.
            else File(path + ".asset", ClipAssetBuilder().length(length).mesh({4}).vertices(false).text());
        }
    }

    static constexpr const char* kOwnMaterial = "BuildOut/Materials/own.mat";
    std::filesystem::path _root;
    std::string _assetRoot;
};

}  // namespace testing_support
