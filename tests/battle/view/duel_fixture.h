#pragma once
// The duel field's tests: the army factory's cards and field with the duel
// field's templates (flags, referee, head icons) in the store, the sides by
// short names, frames by scaled seconds, the referee's played states and the
// bare UI root the HUD's dialogs open under.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "battle/setup/PKHeroManager.h"
#include "battle/view/BattleFieldPKRefereeCtrl.h"
#include "engine/anim_events.h"
#include "engine/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect.h"
#include "tests/battle/units/army_factory_fixture.h"
#include "tests/support/duel_field_templates.h"
#include "ui/core/UIRoot.h"

namespace army_factory_testing {

class DuelFixture : public ArmyFactoryFixture {
protected:
    static constexpr CardFaction kA1 = CardFaction::Army1;
    static constexpr CardFaction kA2 = CardFaction::Army2;

    void SetUp() override {
        ArmyFactoryFixture::SetUp();
        if (const auto values = DuelConfig(); !values.empty()) {
            testing_support::OpenConfigDb(device_root / "config.sqlite", CardTablesWith(values));
            testing_support::LoadCommonModule();
        }
        if (withTemplates) testing_support::WriteDuelFieldTemplates(device_root / "Resources");
    }
    void TearDown() override {
        eng::Time::set_time_scale(1);
        ArmyFactoryFixture::TearDown();
    }

    // The "t_config" values the test's duels read (the bout's length, the
    // cooldown rule), each replacing the card configuration's.
    virtual std::vector<std::pair<std::string, std::string>> DuelConfig() const { return {}; }

    // Scaled seconds of frames at the running speed.
    void Run(float seconds) { Frames(static_cast<int>(std::lround(seconds * 45 / eng::Time::time_scale()))); }

    // How often the referee played a state; -1 without a referee.
    static int RefereePlayed(const PKHeroManager& manager, const std::string& state) {
        BattleFieldPKRefereeCtrl* referee = manager.GetReferee();
        if (!referee || !referee->animator()) return -1;
        const auto& states = referee->animator()->played_states();
        return static_cast<int>(std::count(states.begin(), states.end(), state));
    }

    // "UIRoot" with its screen-space canvas and panel, and the root controller
    // on it: where the duel HUD and its dialogs open.
    static void BareUiRoot() {
        auto root = eng::SceneObject::create("UIRoot");
        auto screen = eng::SceneObject::create("ScreenSpace", &root->transform());
        screen->add<eng::LayoutRect>();
        screen->add<eng::Canvas>();
        eng::SceneObject::create("UIPanel", &screen->transform())->add<eng::LayoutRect>();
        UIRootCtrl::Init();
    }

    // Off for a field whose flag and referee templates are missing.
    bool withTemplates = true;
};

}  // namespace army_factory_testing
