/*
 * Sets up the config tables, language texts and templates that the territory controls and the
 * world map read, and offers short ways to build controls from them. SetUp queues its tables
 * before the base SetUp runs, then installs the language lookup, writes the templates and clears
 * the log, so a test starts with no entries from the preparation. A derived fixture changes the
 * territories by overriding Rows(), which SetUp calls once. Controls are made in two steps:
 * MakeLayers builds the anchors, and Make puts a filled territory on them, taking its data from
 * the table by id.
 */
#pragma once
// The territory map against a local game server: the train point fixture
// (UI root, language texts "L" + id, the "NanMan" unlock row, territories of
// maps 301 to 303 reported as 3010 to 3030) with the territory rows of two
// eras, their forces and eras, and the territory templates.
#include <string>
#include <vector>

#include "modes/TerritoryItemCtrl.h"
#include "modes/territory/TerritoryData.h"
#include "tests/modes/adventure/train_point_fixture.h"
#include "tests/support/territory_templates.h"
#include "tests/support/unlock_rows.h"
#include "ui/core/UIRoot.h"

namespace territory_testing {

using modes_testing::Rule;
using testing_support::Cells;
using testing_support::ConfigTable;

// Gives a complete row with workable defaults, so a test names only the columns it cares about.
// The template and image names are made from the id, for example "tpl3010".
inline Cells TerritoryRow(const std::string& id, const std::string& name, const std::string& era, const std::string& map,
                          const Cells& changes = {}) {
    Cells row{{"id", id},
              {"name", name},
              {"era", era},
              {"advMapId", map},
              {"templateImg", "tpl" + id},
              {"templatePosition", "0.1,0.1;0.3,0.4"},
              {"netLineImg", "net" + id},
              {"netLinePosition", "0.1,0.1;0.3,0.4"},
              {"cityImg", "city" + id},
              {"cityPosition", "0.2,0.25"},
              {"citySize", "60,40"},
              {"cloudImg", "cloud_a"},
              {"cloudPosition", "0.2,0.25"},
              {"cloudSize", "300,200"},
              {"openLevel", "5"},
              {"openPrestige", "120"},
              {"needOpenAdjacent", "0"},
              {"borderOnTerriotry", ""},
              {"openBuilding", ""},
              {"mainLineArrow", ""},
              {"mainArrowTarget", "0"},
              {"ownerForce", "1"}};
    // A change replaces the value of a column the row already has. One that names an unknown
    // column has no effect, so a new column must first be added to the defaults above. If a column
    // is named twice, the later value wins.
    for (const auto& [column, value] : changes)
        for (auto& cell : row)
            if (cell.first == column) cell.second = value;
    return row;
}

class TerritoryFixture : public modes_testing::TrainPointFixture {
protected:
    void SetUp() override {
        unlockRows.push_back(unlock_rows::Row("9", "FunctionButton", "NanMan"));
        // Rows() is virtual and is called from SetUp, not from a constructor, so the override of a
        // derived fixture is the one used.
        extraTables.push_back(ConfigTable::FromCells("t_territory_info", Rows()));
        // Force 2 has an empty colour on purpose, and force 9, which row 4010 names, is absent:
        // the tests tell these cases apart.
        extraTables.push_back(ConfigTable{"t_force_info", {"id", "color"}, {{"1", "#2F6098,0.5"}, {"2", ""}}});
        extraTables.push_back(ConfigTable{"t_dynasty_info",
                                          {"id", "name", "title", "desc", "mapImg"},
                                          {{"1", "Qin", "T1", "D1", "era1"}, {"2", "Han", "T2", "D2", "../x"}}});
        // A table with the least columns a territory row has.
        extraTables.push_back(ConfigTable{"t_territory_min",
                                          {"id", "name", "advMapId", "openLevel", "needOpenAdjacent", "mainLineArrow"},
                                          {{"5", "Min", "501", "1", "7", "arrow_a,1"}}});
        TrainPointFixture::SetUp();
        // Texts 1114 and 1119 carry placeholders so that a test can see which arguments were
        // filled in. Other keys come back as "L" plus the key, which also makes toasts
        // recognisable in the log.
        HotBehaviour::SetLanguageLookup([](const std::string& key) -> std::string {
            if (key == "1114") return "L1114[{0}]";
            if (key == "1119") return "L1119[{0}|{1}]";
            return "L" + key;
        });
        testing_support::territory_templates::WriteTerritoryTemplates(store);
        NanManLocked(false);
        log->clear();
    }
    // Row 3010 carries the special values: an arrow, a target, borders and a building listed
    // twice. 3030 has no images, "x" has an id that is no number, and 4010 alone belongs to era 2.
    virtual std::vector<Cells> Rows() {
        return {TerritoryRow("3010", "Hills", "1", "301",
                             {{"mainLineArrow", "arrow_a,120.5,-40"}, {"mainArrowTarget", "3020"}, {"needOpenAdjacent", "7"},
                              {"borderOnTerriotry", "3020,9"}, {"openBuilding", "3,5;1,2;3,7"}}),
                TerritoryRow("3020", "Marsh", "1", "302", {{"ownerForce", "2"}, {"cloudImg", ""}, {"mainLineArrow", "arrow_b,10,20"}}),
                TerritoryRow("3030", "Peak", "1", "303", {{"templateImg", ""}, {"netLineImg", ""}, {"cityImg", ""}, {"cloudImg", ""}}),
                TerritoryRow("x", "Bad", "1", "399"),
                TerritoryRow("10010", "Nanman", "1", "1001"),
                TerritoryRow("4010", "Far", "2", "401", {{"ownerForce", "9"}})};
    }
    static std::string CurrentCommand() {
        auto view = UIRoot::current();
        return view && view->model ? view->model->cmd : "";
    }
    // Searches the parsed rows, so a row that was skipped, such as "x", is not found and gives
    // null.
    static std::shared_ptr<TerritoryItemData> Data(const std::string& id) {
        for (const auto& d : TerritoryItemData::All())
            if (std::to_string(d->id) == id) return d;
        return nullptr;
    }
    // A map's six layer anchors under the default panel.
    struct Layers {
        // The six anchors are children of root, so destroying root takes them along with whatever
        // stands on them. Tests declare the layers before the controls, so the control pointers
        // are released first.
        eng::Ref<eng::SceneObject> root, items, templates, netLines, cities, locks, clouds;
        ~Layers() {
            if (root) eng::destroy_now(*root);
        }
    };
    static std::unique_ptr<Layers> MakeLayers() {
        auto l = std::make_unique<Layers>();
        l->root = eng::SceneObject::create("Map", UIRootCtrl::DefaultPanel());
        l->root->add<eng::LayoutRect>().set_size_delta({1000, 800});
        // Anchors from 0 to 1 with no extra size make each layer cover the whole 1000 by 800 root.
        // A city at 0.2,0.25 therefore means the same spot on each layer.
        auto make = [&](const char* name) {
            auto go = eng::SceneObject::create(name, &l->root->transform());
            auto& r = go->add<eng::LayoutRect>();
            r.set_anchor_min({0, 0});
            r.set_anchor_max({1, 1});
            r.set_size_delta({0, 0});
            return go;
        };
        l->items = make("Items");
        l->templates = make("Templates");
        l->netLines = make("NetLines");
        l->cities = make("Cities");
        l->locks = make("Locks");
        l->clouds = make("Clouds");
        return l;
    }
    // Returns null when Create gives nothing. The id should have a readable row, since the result
    // of Data is handed to RefreshUI unchecked.
    static std::shared_ptr<TerritoryItemCtrl> Make(const Layers& l, const std::string& id) {
        auto ctrl = TerritoryItemCtrl::Create(&l.items->transform(), &l.templates->transform(), &l.netLines->transform(),
                                              &l.cities->transform(), &l.locks->transform(), &l.clouds->transform());
        if (ctrl) ctrl->RefreshUI(Data(id));
        return ctrl;
    }
};

}  // namespace territory_testing
