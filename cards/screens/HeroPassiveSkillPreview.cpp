/*
 * Builds the passive skill preview from the configuration database and fills the skill book item.
 * The page's `RefreshUI` queries the skills, sorts them by grade into two lists and gives each
 * list to a section, which makes one item per skill and sizes itself by its rows. The page then
 * adds up the section heights to size its scrolled content, so sections must be refreshed before
 * that sum. The book item stands apart from this path and takes its name and icon from the
 * resource catalogue through `BookEntry`.
 */
#include "cards/screens/HeroPassiveSkillPreview.h"

#include <cmath>

#include <fmt/format.h>

#include "cards/SkillInfo.h"
#include "data/ZRResourcesHelper.h"
#include "data/ZRSqlite.h"
#include "engine/csnum.h"
#include "engine/log.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "player/ResourceInfo.h"
#include "player/ResourceItem.h"
#include "player/ResourceModule.h"
#include "ui/alerts/ClickTips.h"
#include "ui/bindings/generated/CardsInfo.h"
#include "ui/widgets/UILabel.h"

namespace cardscreen {
bool BookEntry(const ResRecord& record, RewardInfo& info) {
    auto resources = Modules::Get<ResourceModule>();
    // The cast yields null for an entry of another kind as well as for a missing one, so both end
    // in the same logged failure below.
    const auto entry = resources ? std::dynamic_pointer_cast<const RewardInfo>(resources->Get(record.type, record.id))
                                 : nullptr;
    if (!entry) {
        eng::log::error(fmt::format("skill book {},{} has no reward entry", record.type, record.id));
        return false;
    }
    info = *entry;
    return true;
}
}  // namespace cardscreen

// Null info gives the default data, with id and level 0. A skill without its base row keeps id and
// level but has empty name, image and description.
HeroPassiveSkillData HeroPassiveSkillData::ParseSkillInfo(const std::shared_ptr<const ::SkillInfo>& info) {
    HeroPassiveSkillData data;
    if (!info) return data;
    data.SkillId = info->ID;
    data.SkillLV = info->Lv;
    if (info->skBase) {
        data.SkillName = info->skBase->Name;
        data.SkillImg = info->skBase->Img;
        data.SkillDesc = info->skBase->Desc;
    }
    data.SkillInfo = info;
    return data;
}

// ---------------------------------------------------------------- one skill

void PassiveSkillPreviewInfoItem::RegisterMembers(eng::rt::ClassBuilder<PassiveSkillPreviewInfoItem>& c) {
    c.field("nameTxt", &PassiveSkillPreviewInfoItem::nameTxt);
    c.field("levelTxt", &PassiveSkillPreviewInfoItem::levelTxt);
    c.field("skillIcon", &PassiveSkillPreviewInfoItem::skillIcon);
    c.field("levelContainner", &PassiveSkillPreviewInfoItem::levelContainner);
    c.field("descTips", &PassiveSkillPreviewInfoItem::descTips);
}

// The index and the card are only stored; what the item displays comes from `data` alone.
std::shared_ptr<PassiveSkillPreviewInfoItem> PassiveSkillPreviewInfoItem::Show(
    eng::Transform* parent, int itemIndex, const std::shared_ptr<CardHeroModel>& cardDetail,
    const HeroPassiveSkillData& data) {
    auto item = LogicUtils::AddHotChild<PassiveSkillPreviewInfoItem>(parent, kPath);
    if (!item) {
        eng::log::error(std::string("no passive skill item in ") + kPath);
        return nullptr;
    }
    item->_itemIndex = itemIndex;
    item->_cardDetail = cardDetail;
    item->RefreshUI(data);
    return item;
}

void PassiveSkillPreviewInfoItem::RefreshUI(const HeroPassiveSkillData& data) {
    _skillData = data;
    if (levelContainner) levelContainner->set_active(false);
    if (nameTxt) nameTxt->text = data.SkillName;
    if (levelTxt) levelTxt->text = std::to_string(data.SkillLV);
    // The tip is attached to the icon, so without an icon there is nothing left to load or to tap.
    if (!skillIcon) return;
    ZRResourcesHelper::LoadTextureToRawImage(skillIcon.get(), "SkillIcons/" + data.SkillImg + ".jpg");
    // The tip text is worked out from the full skill at its level; the raw `SkillDesc` is not used
    // here. Data without a skill gets an empty tip.
    const std::string desc = data.SkillInfo ? SkillHelper::ProcessSkillDesc(*data.SkillInfo, data.SkillLV) : "";
    CommonClickTipManager::inst().SetClickTip(skillIcon.get(), desc, descTips ? &descTips->transform() : nullptr, 0,
                                              eng::Text::Anchor::MiddleLeft, false);
}

// ---------------------------------------------------------------- one section

void HeroPassiveSkillPreviewItemCtrl::RegisterMembers(eng::rt::ClassBuilder<HeroPassiveSkillPreviewItemCtrl>& c) {
    c.field("SkillGrid", &HeroPassiveSkillPreviewItemCtrl::SkillGrid);
    c.field("TitleLabel", &HeroPassiveSkillPreviewItemCtrl::TitleLabel);
}

std::shared_ptr<HeroPassiveSkillPreviewItemCtrl> HeroPassiveSkillPreviewItemCtrl::Show(eng::Transform* parent) {
    auto section = LogicUtils::AddHotChild<HeroPassiveSkillPreviewItemCtrl>(parent, kPath);
    if (!section) eng::log::error(std::string("no passive skill section in ") + kPath);
    return section;
}

void HeroPassiveSkillPreviewItemCtrl::RefreshUI(const std::string& title,
                                                const std::shared_ptr<CardHeroModel>& cardDetail,
                                                const std::vector<HeroPassiveSkillData>* dataList) {
    if (!gameObject) return;
    // A null list is treated like an empty one. The height must become 0 besides hiding the
    // section, because the page adds up the heights of its children without asking whether they
    // are active.
    if (!dataList || dataList->empty()) {
        if (auto* rect = eng::LayoutRect::of(*gameObject)) rect->set_size_delta({HonrizontalWidth, 0});
        gameObject->set_active(false);
        return;
    }
    // A section hidden by an earlier empty list has to come back when it gets skills again.
    gameObject->set_active(true);
    if (TitleLabel) TitleLabel->text = title;
    if (SkillGrid) {
        auto& grid = SkillGrid->owner().transform();
        // Old items go first, or a second refresh would show each skill twice. Counting down keeps
        // the remaining indices valid even if a child leaves the list as it is destroyed.
        for (int i = grid.child_count() - 1; i >= 0; --i) eng::destroy(grid.child(i).owner());
        for (const auto& data : *dataList) PassiveSkillPreviewInfoItem::Show(&grid, -1, cardDetail, data);
    }
    ResetItemSize(static_cast<int>(dataList->size()));
}

void HeroPassiveSkillPreviewItemCtrl::ResetItemSize(int dataCount) {
    if (!gameObject) return;
    float height = TitleFixHeight;
    if (SkillGrid) {
        int columns = SkillGrid->constraint_count;
        if (columns < 1) {
            eng::log::warning(fmt::format("the passive skill grid's column count is {}; one column is used", columns));
            columns = 1;
        }
        // Integer division rounded up, so a partly filled row gets full height: 7 skills in 3
        // columns give (7 + 2) / 3 = 3 rows. With cells 100 high and spacing 10, the section is
        // 110 + 3 * 110 = 440 high. Spacing is counted once for each row, the last one included.
        const int rows = (dataCount + columns - 1) / columns;
        height += (SkillGrid->cell_size.y + SkillGrid->spacing.y) * static_cast<float>(rows);
    }
    if (auto* rect = eng::LayoutRect::of(*gameObject)) rect->set_size_delta({HonrizontalWidth, height});
}

void HeroPassiveSkillPreviewItemCtrl::DestorySelf() {
    if (gameObject) eng::destroy(*gameObject);
}

// ---------------------------------------------------------------- the page

void HeroPassiveSkillPreviewInfoPageCtrl::RegisterMembers(
    eng::rt::ClassBuilder<HeroPassiveSkillPreviewInfoPageCtrl>& c) {
    c.field("ContentContainer", &HeroPassiveSkillPreviewInfoPageCtrl::ContentContainer);
    c.field("RawBg", &HeroPassiveSkillPreviewInfoPageCtrl::RawBg);
    c.field("Title", &HeroPassiveSkillPreviewInfoPageCtrl::Title);
}

// Sets only the page title; the sections appear with the first `RefreshUI`.
std::shared_ptr<HeroPassiveSkillPreviewInfoPageCtrl> HeroPassiveSkillPreviewInfoPageCtrl::Show(eng::Transform* parent) {
    auto page = LogicUtils::AddHotChild<HeroPassiveSkillPreviewInfoPageCtrl>(parent, kPath);
    if (!page) {
        eng::log::error(std::string("no passive skill preview in ") + kPath);
        return nullptr;
    }
    if (page->Title) page->Title->text = LANG(kTitleText);
    return page;
}

void HeroPassiveSkillPreviewInfoPageCtrl::RefreshUI(const std::shared_ptr<CardHeroModel>& cardDetail) {
    // Stored before anything is shown, since `ShowSection` passes this card on to the items.
    _cardDetailModel = cardDetail;
    if (!_isResetSkillPreData) {
        ShowAllHeroPassiveSkill();
        return;
    }
    // The callback runs before this call returns, so capturing `this` does not outlive the page.
    GetAllHeroPassiveSkillInfo([this] { ShowAllHeroPassiveSkill(); });
}

void HeroPassiveSkillPreviewInfoPageCtrl::GetAllHeroPassiveSkillInfo(const std::function<void()>& callBack) {
    // Both lists start empty, so calling this again replaces the skills instead of adding them a
    // second time.
    _commonSkillList.clear();
    _advanceSkillList.clear();
    for (const auto& row : ZRSqlite::inst().SqlQuery(kQuery)) {
        if (!row) continue;
        const std::string* cell = row->Find("grade");
        int grade = 0;
        // A missing cell is parsed as an empty string. A grade that fails to parse is logged and
        // costs only its own row; the rows after it are still read.
        try {
            grade = eng::cs::parse_int32(cell ? *cell : std::string());
        } catch (const std::exception&) {
            eng::log::error("t_skill_passive_hero_info grade is no integer: " + (cell ? *cell : std::string()));
            continue;
        }
        // Grade 1 goes to the common list and grade 2 to the advanced one; a row of another grade
        // is left out without a log entry.
        if (grade != 1 && grade != 2) continue;
        // The joined row carries all columns of the passive skill table, so the skill's base data
        // is built straight from it without a second query.
        auto skill = SkillInfo::InitSkill(std::make_shared<const SkillBase>(*row, SkType::Passive), 1);
        (grade == 1 ? _commonSkillList : _advanceSkillList).push_back(HeroPassiveSkillData::ParseSkillInfo(skill));
    }
    if (callBack) callBack();
}

// `section` is a reference to the page's own member: the first call creates the section and keeps
// it there, and later calls refresh the same one. Without the content container no section is
// made.
void HeroPassiveSkillPreviewInfoPageCtrl::ShowSection(std::shared_ptr<HeroPassiveSkillPreviewItemCtrl>& section,
                                                      int title, const std::vector<HeroPassiveSkillData>& list) {
    if (!section && ContentContainer) section = HeroPassiveSkillPreviewItemCtrl::Show(&ContentContainer->owner().transform());
    if (section) section->RefreshUI(LANG(title), _cardDetailModel, &list);
}

void HeroPassiveSkillPreviewInfoPageCtrl::ShowAllHeroPassiveSkill() {
    ShowSection(_commonSkillContentCtrl, kCommonText, _commonSkillList);
    ShowSection(_advanceSkillContentCtrl, kAdvanceText, _advanceSkillList);
    if (!ContentContainer) return;
    // Sums the heights the sections have just set on themselves. A common section of 440 and an
    // empty advanced one give 440 + 0 = 440.
    float height = 0;
    auto& content = ContentContainer->owner().transform();
    for (int i = 0; i < content.child_count(); ++i)
        if (const auto* rect = eng::LayoutRect::of(content.child(i).owner())) height += rect->size_delta().y;
    // Only the height changes; the width stays as it was. The rebuild comes after it so that the
    // layout works with the new size.
    ContentContainer->set_size_delta({ContentContainer->size_delta().x, height});
    eng::LayoutGroup::force_rebuild(*ContentContainer);
}

// The page is only deactivated, so its lists and sections remain for a later refresh.
void HeroPassiveSkillPreviewInfoPageCtrl::OnClickHide() {
    if (gameObject) gameObject->set_active(false);
}

// ---------------------------------------------------------------- skill book item

HeroPassiveSKillBookItemCtrl::HeroPassiveSKillBookItemCtrl() = default;
HeroPassiveSKillBookItemCtrl::~HeroPassiveSKillBookItemCtrl() = default;

void HeroPassiveSKillBookItemCtrl::RegisterMembers(eng::rt::ClassBuilder<HeroPassiveSKillBookItemCtrl>& c) {
    (void)c;
    UIParamAttribute::Mark(0, &HeroPassiveSKillBookItemCtrl::record, "record");
    UIParamAttribute::Mark(1, &HeroPassiveSKillBookItemCtrl::learned, "learned");
}

void HeroPassiveSKillBookItemCtrl::OnCreate() {
    // The base button sets itself up first; it must run even when the binding below fails.
    UIButton::OnCreate();
    if (!gameObject) return;
    try {
        _wrapper = UIWrapper::UIWrapper_HeroPassiveSKillBookItem::BindValue(*gameObject);
    } catch (const eng::Exception& e) {
        // A template that does not match the wrapper is logged and leaves the item without one,
        // which turns `OnBind` into a no-op instead of letting the exception leave this method.
        eng::log::error("HeroPassiveSKillBookItemCtrl: " + e.message());
        _wrapper.reset();
    }
}

void HeroPassiveSKillBookItemCtrl::OnBind() {
    if (!_wrapper || !record) return;
    auto& w = *_wrapper;
    RewardInfo info;
    const bool known = cardscreen::BookEntry(*record, info);
    // `info` is filled only for a known book. For an unknown one the icon is not bound and the
    // name is emptied, while the count still shows because it comes from the record.
    if (auto item = w.item.lock(); item && known) item->BindValue(info);
    if (auto name = w.name.lock()) name->set_content(known ? info.name : std::string());
    if (auto count = w.count.lock()) count->set_content(std::to_string(record->count));
    if (w.GO_learned) w.GO_learned->set_active(learned);
}
