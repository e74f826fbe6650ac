#pragma once
// The city-level screen and the building dialogs against a local game
// server: the city's fixture with the city-level tables, templates and
// pictures, the award widgets, language texts "L" + id (with a placeholder in
// the texts that take one) and the peer answering the scale request with the
// level-1 city.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "engine/ui/pointer_driver.h"

#include "modes/maincity/MainCityBuildingInfoDlg.h"
#include "modes/maincity/MainCityScaleMission.h"
#include "modes/maincity/MainCityScaleView.h"
#include "player/AwardReceiveDialog.h"
#include "player/ResourceData.h"
#include "tests/modes/main_city_fixture.h"
#include "tests/support/award_dialog_templates.h"
#include "tests/support/maincity_scale_templates.h"
#include "player/AwardResItemCtrl.h"
#include "player/ResCostItem.h"
#include "ui/alerts/AlertBox.h"
#include "ui/alerts/AlertWidgets.h"
#include "ui/effects/UIEffect.h"
#include "ui/widgets/StyledButtons.h"
#include "tests/support/domain_tables.h"

namespace modes_testing {

namespace scale = testing_support::maincity_scale_templates;

class MainCityScaleFixture : public MainCityFixture {
protected:
    void SetUp() override {
        MainCityFixture::SetUp();
        HotBehaviour::SetLanguageLookup([](const std::string& key) -> std::string {
            if (key == "865") return "up to {0}";
            if (key == "869") return "{0} holds ";
            if (key == "872") return "[lv{0}]";
            return "L" + key;
        });
        UtilResManager::InitResManager();
        testing_support::WriteAwardTemplates(store);
        testing_support::WriteAwardDialogTemplates(store);
        scale::WriteScaleFiles(store);
        std::vector<testing_support::ConfigTable> tables{
            testing_support::ConfigTable::FromCells("t_main_city_building", buildingRows),
            testing_support::ConfigTable::FromCells("t_main_city_building_multi", city::CityPlacements()),
            unlock_rows::Table(unlockRows)};
        for (auto& t : scale::ScaleTables()) tables.push_back(std::move(t));
        for (auto& t : extraTables) tables.push_back(std::move(t));
        testing_support::OpenConfigDb(device_root / "scale.db", testing_support::WithDomainTables(std::move(tables)));
        peer.reply(MainCityScaleSceneCtrl::kInfoCmd, Rule(Rule::Kind::Now, "", scale::LevelOneScale()));
        log->clear();
    }
    void TearDown() override {
        MainCityScaleSceneCtrl::MainCityUpgradeCb() = nullptr;
        MainCityFixture::TearDown();
    }

    // The object's path from its scene root.
    static std::string PathOf(const eng::SceneObject& go) {
        std::string path = go.name();
        for (const eng::Transform* t = go.transform().parent(); t; t = t->parent()) path = t->owner().name() + "/" + path;
        return path;
    }
    // A press and release on the object's centre through the event system.
    void Tap(const eng::SceneObject& go) {
        eng::ui::PointerDriver driver{[this] { frame(0.0f); }};
        ASSERT_TRUE(driver.click(PathOf(go))) << PathOf(go);
    }
    template <class C>
    void Tap(const eng::Ref<C>& c) {
        ASSERT_TRUE(c);
        if constexpr (std::is_same_v<C, eng::SceneObject>) Tap(*c);
        else Tap(c->owner());
    }

    static std::shared_ptr<MainCityScaleView> ScaleView() {
        return std::dynamic_pointer_cast<MainCityScaleView>(UIRoot::current());
    }
    // Forwards to the city level and waits for the scale answer.
    MainCityScaleSceneCtrl* EnterScale() {
        const size_t asked = peer.requests_for(MainCityScaleSceneCtrl::kInfoCmd).size();
        UIRoot::Forward(MainCityScaleView::Command);
        EXPECT_TRUE(pump_until_frozen([&] {
            auto v = ScaleView();
            return v && v->wrapper && !UIRoot::loading() && rpc->PendingCount() == 0 &&
                   peer.requests_for(MainCityScaleSceneCtrl::kInfoCmd).size() > asked;
        }));
        auto v = ScaleView();
        return v ? v->wrapper.get() : nullptr;
    }
    // The live scripts T directly under `parent`.
    template <class T>
    static std::vector<std::shared_ptr<T>> Items(const eng::Ref<eng::SceneObject>& parent) {
        std::vector<std::shared_ptr<T>> out;
        if (!parent) return out;
        for (const auto& c : parent->children())
            if (!c->destroyed())
                if (auto s = HotGameObjectExt::GetHotComponent<T>(*c); s && !IsNone(s)) out.push_back(s);
        return out;
    }
    // The open dialogs of class T, oldest first.
    template <class T>
    static std::vector<std::shared_ptr<T>> Open() {
        std::vector<std::shared_ptr<T>> out;
        for (const auto& [id, d] : HotBaseDialog::GetAllDialogs())
            if (auto t = std::dynamic_pointer_cast<T>(d.lock()); t && !IsNone(t) && !t->gameObject->destroyed())
                out.push_back(t);
        return out;
    }
    bool Toasted(const std::string& text) { return log->has(eng::LogLevel::Info, text); }
    // Logged at any level.
    bool Logged(const std::string& text) const {
        for (const auto& e : log->entries())
            if (e.text.find(text) != std::string::npos) return true;
        return false;
    }
    static std::string AlertText() {
        AlertBox* box = AlertBox::GetInstance();
        return box && box->labelContent && box->owner().active_in_hierarchy() ? box->labelContent->text : "";
    }
    static bool Shown(const eng::Ref<eng::SceneObject>& go) { return go && go->active_self(); }
    static std::string SpriteName(const eng::Ref<eng::Image>& image) {
        return image && image->sprite ? image->sprite->name() : "";
    }
    size_t Sent(const std::string& cmd) const { return peer.requests_for(cmd).size(); }

    // What a derived fixture changes before the database is opened: the
    // building rows, the unlock rows and further tables.
    std::vector<city::Row> buildingRows = city::CityBuildings();
    std::vector<testing_support::Cells> unlockRows{unlock_rows::Row("1", "FunctionButton", "ForwardMainCity")};
    std::vector<testing_support::ConfigTable> extraTables;
};

}  // namespace modes_testing
