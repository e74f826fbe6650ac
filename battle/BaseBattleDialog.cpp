/*
 * Opens a pre-battle dialog in two stages: Make looks up the battle row, settles the mode and
 * builds the dialog from the matching template, then Init fills the widgets. Show runs both, but
 * skips Init when no dialog came out of the template. Whatever Make ends up with, a real dialog or
 * a bare record, replaces the single one held in LastDialog, which Shown and LastShown read back.
 * Exceptions from the row query and the template are logged, so the mode and the record are still
 * worked out after them.
 */
#include "battle/BaseBattleDialog.h"

#include "battle/WorldBossBattleDialog.h"
#include "engine/error.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "framework/HotGameObjectExt.h"
#include "framework/HotHelper.h"
#include "data/ZRResourcesHelper.h"
#include "framework/LogicUtils.h"
#include "ui/core/UIRoot.h"
#include "ui/effects/EffectUtils.h"

namespace {
// Holds a strong reference, so the last dialog object stays alive until the next Make replaces it.
struct LastDialog {
    std::shared_ptr<BaseBattleDialog> last;
};

// The mode text as a number; 0 (logged) when it is none.
int ModeOf(const std::string& battleId, const std::string& text) {
    try {
        size_t used = 0;
        const int mode = std::stoi(text, &used);
        // stoi stops at the first character that is no digit, so "11a" would pass as 11; comparing
        // the length used sends it to the error instead. Empty or out-of-range text throws and
        // ends there too.
        if (used == text.size()) return mode;
    } catch (const std::exception&) {
    }
    eng::log::error("battle " + battleId + ": no battle mode in \"" + text + "\"");
    return 0;
}
}  // namespace

void BaseBattleDialog::RegisterMembers(eng::rt::ClassBuilder<BaseBattleDialog>& c) {
    c.field("BlurBG", &BaseBattleDialog::BlurBG);
    c.field("HeadIcon", &BaseBattleDialog::HeadIcon);
    c.field("TxtTitle", &BaseBattleDialog::TxtTitle);
}

void BaseBattleDialog::Init(const std::string& id, int mode, const ZRSqliteRowPtr& battleInfo,
                            const std::string& tile) {
    if (gameObject) EffectUtils::ShowBlurEffect(gameObject.get(), BlurBG.get());
    tileId = tile;
    battleId = id;
    battleMode = mode;
    const std::string* name = battleInfo ? battleInfo->Find("name") : nullptr;
    battleName = name ? *name : "";
    if (TxtTitle) TxtTitle->text = battleName;
    if (!HeadIcon) return;
    // Switched off before the mode is looked at, so an icon left active on the template does not
    // show in the other modes.
    HeadIcon->owner().set_active(false);
    if (mode != kWorldBossMode) return;
    HeadIcon->owner().set_active(true);
    const std::string* face = battleInfo ? battleInfo->Find("battleFaceId") : nullptr;
    ZRResourcesHelper::LoadTextureToRawImage(HeadIcon.get(), "CardHead/" + (face ? *face : std::string()) + ".png");
}

BaseBattleDialog::Made BaseBattleDialog::Make(const std::string& battleId, const std::string& tileId,
                                             const std::string& battleModeStr, const char* templatePath) {
    eng::log::warning("battleId:" + battleId);
    Made out;
    try {
        out.row = ZRSqlite::inst().CacheQueryOne("t_adv_battle_info", "id", battleId);
    } catch (const std::exception& e) {
        eng::log::error("t_adv_battle_info cannot be read: " + eng::exception_text(e));
    }
    if (!out.row) eng::log::error("t_adv_battle_info has no battle " + battleId);
    std::string modeText = battleModeStr;
    // A mode passed by the caller wins over the row's. With neither, the text stays empty, ModeOf
    // gives 0 and the adventure template is chosen.
    if (modeText.empty() && out.row) {
        const std::string* modes = out.row->Find("battleMode");
        if (modes) modeText = *modes;
    }
    if (modeText.find(';') != std::string::npos) {
        eng::log::warning("battle " + battleId + ": several modes in \"" + modeText + "\", the first taken");
        // "11;3" becomes "11", which selects the world boss template.
        const auto parts = HotHelper::Split(modeText, ';');
        modeText = parts.empty() ? "" : parts.front();
    }
    out.mode = ModeOf(battleId, modeText);

    const char* path = templatePath ? templatePath
                                    : out.mode == kWorldBossMode ? WorldBossBattleDialog::kTemplate : kTemplate;
    try {
        eng::Ref<eng::SceneObject> go = LogicUtils::AddGameObjectChild(UIRootCtrl::DefaultPanel(), path);
        if (go) out.dialog = HotGameObjectExt::GetHotComponent<BaseBattleDialog>(*go);
    } catch (const std::exception& e) {
        eng::log::error(eng::exception_text(e));
    }
    if (!out.dialog) eng::log::error(std::string("no battle dialog from ") + path);
    out.made = out.dialog != nullptr;
    // The result carries a non-null dialog even on failure, so the request can be stored below;
    // `made` is what tells the two cases apart.
    if (!out.made) out.dialog = std::make_shared<BaseBattleDialog>();
    // Keeps the mode text as it was passed, possibly empty or a list, not the number resolved from
    // it.
    out.dialog->request = Request{battleId, tileId, battleModeStr};
    eng::reset_static<LastDialog>().last = out.dialog;
    return out;
}

std::shared_ptr<BaseBattleDialog> BaseBattleDialog::Show(const std::string& battleId, const std::string& tileId,
                                                         const std::string& battleModeStr) {
    Made made = Make(battleId, tileId, battleModeStr, nullptr);
    if (made.made) made.dialog->Init(battleId, made.mode, made.row, tileId);
    return made.dialog;
}

std::optional<BaseBattleDialog::Request> BaseBattleDialog::LastShown() {
    const auto& last = eng::reset_static<LastDialog>().last;
    return last ? std::optional<Request>(last->request) : std::nullopt;
}
std::shared_ptr<BaseBattleDialog> BaseBattleDialog::Shown() { return eng::reset_static<LastDialog>().last; }
