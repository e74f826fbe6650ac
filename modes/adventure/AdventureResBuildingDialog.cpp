#include "modes/adventure/AdventureResBuildingDialog.h"

#include <cmath>

#include "app/Modules.h"
#include "battle/BattleModule.h"
#include "data/ConfigKeyword.h"
#include "data/ZRResourcesHelper.h"
#include "data/ZRSqlite.h"
#include "engine/csnum.h"
#include "engine/log.h"
#include "framework/CompositeFormat.h"
#include "framework/LogicUtils.h"
#include "modes/ModeDialogs.h"
#include "player/ResourceModule.h"
#include "presentation/audio/AudioManager.h"
#include "services/SessionManagers.h"
#include "ui/bindings/generated/Adventure.h"
#include "ui/Dialogs.h"
#include "ui/alerts/AlertManager.h"
#include "ui/core/UIUtils.h"

namespace {

void ResBuildingToast(const std::string& text) { AlertManager::ShowMini(text, 1.7f); }

// The count of the first award of an award text (its third "," part); 0 without one.
float ResBuildingBaseCount(const std::string& certainAwardRes) {
    const auto parts = LogicUtils::Explode(certainAwardRes, ",");
    if (parts.size() < 3) return 0;
    try {
        return eng::cs::parse_float(parts[2]);
    } catch (const std::exception&) {
        return 0;
    }
}

std::string ResBuildingNumber(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

}  // namespace

void AdventureResBuildingDialog::RegisterMembers(eng::rt::ClassBuilder<AdventureResBuildingDialog>&) {
    UIParamAttribute::Mark(0, &AdventureResBuildingDialog::type, "type");
}

std::string AdventureResBuildingDialog::YieldText(float change) {
    if (change == 0) return "";
    const long whole = static_cast<long>(change);
    return (change > 0 ? "+" : "") + std::to_string(whole) + HotBehaviour::LANG(124);
}

void AdventureResBuildingDialog::OnShown() {
    auto domains = Modules::DomainModule();
    if (!domains) return;
    std::weak_ptr<AdventureResBuildingDialog> weak = std::static_pointer_cast<AdventureResBuildingDialog>(shared_from_this());
    refreshHandler = BattleLogic::Event<int>::Handler([weak](int changed) {
        if (auto self = weak.lock(); self && !IsNone(self)) self->refresh(changed);
    });
    domains->onDomainDataChanged.AddListener(refreshHandler);
    flag = true;
    yieldNum = domains->GetProduct_V2(type, 0);
    levelup = false;
    refresh(type);
}

void AdventureResBuildingDialog::OnHide() {
    if (auto domains = Modules::DomainModule()) domains->onDomainDataChanged.RemoveListener(refreshHandler);
    GuidanceSystemManager::Instance().ShowGuidance("HeadBanner");
}

void AdventureResBuildingDialog::refresh(int changedType) {
    auto domains = Modules::DomainModule();
    if (!domains) return;
    domain = domains->FindData(changedType);
    if (!domain) return;
    if (flag) StartCoroutine(NextStep());
    info = domains->Get(domain->type, domain->level);
    // The slots keep their places: ";pc2" has the first one free.
    selects = {"", ""};
    size_t start = 0;
    for (size_t slot = 0; slot < selects.size(); ++slot) {
        const size_t at = domain->heroes.find(';', start);
        selects[slot] = domain->heroes.substr(start, at == std::string::npos ? std::string::npos : at - start);
        if (at == std::string::npos) break;
        start = at + 1;
    }
    const float p = domains->GetProduct_V2(changedType, 0);
    const float d = p - yieldNum;
    yieldNum = p;
    lastYieldText = YieldText(d);
}

eng::Routine AdventureResBuildingDialog::NextStep() {
    co_await eng::wait_seconds(0.2f);
    auto domains = Modules::DomainModule();
    if (domains && domains->CheckDomain(type) == DomainState::Idle)
        if (auto dispatch = Dialogs::DomainDispatchDialog()) {
            eng::rt::Args args{type};
            UIUtils::ShowBlur2(dispatch, &args);
        }
    flag = false;
}

std::string AdventureResBuildingDialog::ProcessDesc(const std::string& origin) const {
    std::string result = origin;
    if (!info) return result;
    auto domains = Modules::DomainModule();
    float v = 0;
    for (const std::string& keyword : ConfigKeyword::GetKeyword(origin)) {
        if (keyword.find("certainAwardRes") != std::string::npos && !info->certainAwardRes.empty() && info->interval != 0)
            v = domains ? domains->GetProduct(type) : 0;
        if (keyword.find("interval") != std::string::npos && info->interval != 0) v = static_cast<float>(info->interval);
        const std::string value = std::to_string(static_cast<int>(v));
        for (size_t at = result.find(keyword); at != std::string::npos; at = result.find(keyword, at + value.size()))
            result.replace(at, keyword.size(), value);
    }
    return result;
}

float AdventureResBuildingDialog::sumAdd() const {
    auto domains = Modules::DomainModule();
    if (!domains || !domain) return 0;
    const float product = domains->GetProduct(domain->type);
    const float base = info ? ResBuildingBaseCount(info->certainAwardRes) : 0;
    // Without a base count or an interval there is nothing to divide by: the
    // additions themselves are the bonus.
    if (product != 0 && base != 0 && info->interval != 0)
        return product / (base / static_cast<float>(info->interval) * 60.0f) - 1.0f;
    float sum = 0;
    for (float a : domains->GetAdditions(domain->type)) sum += a;
    return sum;
}

std::string AdventureResBuildingDialog::AdditionText() const {
    try {
        return CompositeFormat::Format("{0:P0}", {ResBuildingNumber(sumAdd())});
    } catch (const std::exception& e) {
        eng::log::error(e.what());
        return "";
    }
}

bool AdventureResBuildingDialog::CheckLevelupConditions(bool showMini) {
    auto domains = Modules::DomainModule();
    if (!domains || !domain) return false;
    info = domains->Get(domain->type, domain->level);
    if (domain->level >= domains->GetMaxLevel(domain->type)) {
        if (showMini) ResBuildingToast(LANG(125));
        return false;
    }
    if (!info) return false;
    if (auto battle = info->conditions.find("battle"); battle != info->conditions.end()) {
        auto battles = Modules::BattleModule();
        if (!battles || !battles->CheckAdvBattlePassed(battle->second)) {
            ZRSqliteRowPtr row;
            try {
                row = ZRSqlite::inst().CacheQueryOne("t_adv_battle_info", "id", battle->second);
            } catch (const std::exception& e) {
                eng::log::error(std::string("t_adv_battle_info: ") + e.what());
            }
            if (!row) eng::log::error("未在t_adv_battle_info中找到id为" + battle->second + "的怪物配置");
            if (showMini && row) {
                const std::string* name = row->Find("name");
                ResBuildingToast(CompositeFormat::FillPlaceholders(LANG(126), {name ? *name : ""}));
            }
            return false;
        }
    }
    if (auto res = info->conditions.find("res"); res != info->conditions.end()) {
        auto resources = Modules::ResourceModule();
        const bool enough = resources && resources->CheckResourceEnough(res->second);
        if (!enough && showMini) ResBuildingToast(LANG(127));
        return enough;
    }
    return true;
}

void AdventureResBuildingDialog::OnClikLevelupBtn() {
    if (!CheckLevelupConditions(true)) return;
    auto domains = Modules::DomainModule();
    if (!domains) return;
    eng::guarded("AdventureResBuildingDialog clip", [] { AudioManager::PlayClip(kUpgradeClip); });
    std::weak_ptr<AdventureResBuildingDialog> weak = std::static_pointer_cast<AdventureResBuildingDialog>(shared_from_this());
    domains->UpgradeDomain(type, ZRCallBackobject([weak](const eng::Json&) {
        auto self = weak.lock();
        if (!self || IsNone(self) || !self->domain) return;
        self->levelup = true;
        if (auto d = Modules::DomainModule()) self->info = d->Get(self->domain->type, self->domain->level);
    }));
}

std::pair<std::string, std::string> AdventureResBuildingDialog::Breakdown() const {
    auto domains = Modules::DomainModule();
    if (!domains || !domain) return {};
    const float base = info && info->interval != 0 ? ResBuildingBaseCount(info->certainAwardRes) / static_cast<float>(info->interval) * 60.0f : 0.0f;
    const float sum = sumAdd();
    const auto adds = domains->GetAdditions(domain->type);
    const float rest = sum - adds[0] - adds[1] - adds[2] - adds[3];
    return {CompositeFormat::FillPlaceholders(LANG(122), {ResBuildingNumber(sum)}),
            CompositeFormat::FillPlaceholders(LANG(123), {ResBuildingNumber(base), ResBuildingNumber(adds[0]), ResBuildingNumber(adds[1]),
                                                          ResBuildingNumber(adds[2]), ResBuildingNumber(adds[3]), ResBuildingNumber(rest)})};
}

ResPointLevelupCostItem::ResPointLevelupCostItem(eng::Transform* parent, const AwardData& data, eng::Color color) {
    wrapper = UIWrapper::UIWrapper_ResPointLevelupCostItem::CreateWrapper(parent);
    if (!wrapper) return;
    gameObject = wrapper->gameObject;
    if (data.ImgPath && !data.ImgPath->empty() && wrapper->Image_icon) {
        const auto parts = LogicUtils::Explode(*data.ImgPath, ";");
        const std::string sprite = parts.size() > 1 ? parts[1] : parts.empty() ? "" : parts[0];
        const char* atlas = data.ResType == ResourceType::EquipMaterial ? "EquipMaterial" : "CommonAtlas";
        ZRResourcesHelper::LoadSpriteToImage(wrapper->Image_icon.get(), atlas, sprite);
    }
    if (wrapper->Text_cost) {
        wrapper->Text_cost->set_text(LogicUtils::ConvertResNumToString(data.Count));
        wrapper->Text_cost->set_color(color);
    }
}

std::vector<std::pair<std::string, std::string>> AdvResDetailPopup::Lines(const std::string& desc) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const std::string& part : LogicUtils::Explode(desc, ";")) {
        const size_t first = part.find(':');
        if (first == std::string::npos) {
            out.emplace_back(part, "");
            continue;
        }
        const size_t second = part.find(':', first + 1);
        out.emplace_back(part.substr(0, first),
                         part.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1));
    }
    return out;
}
