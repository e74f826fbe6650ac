// The museum dialog: its two pages with their slide-ins and figures, the
// lists rebuilt at each showing, the bonus summary and the tabs' badges.
#include "cards/CardModule.h"
#include "engine/anim_events.h"
#include "modes/collection/museum/screens/MuseumDialog.h"
#include "modes/modules/DomainModule.h"
#include "tests/modes/collection/museum/museum_screens_fixture.h"
#include "tests/support/domain_tables.h"
#include "ui/core/UIUtils.h"

namespace {

using namespace museum_testing;

// The fixture adds the tables and modules that the bonus summary and the dialog draw on, and gives
// each test the museum dialog, not yet shown. Show opens it through the same call for each
// showing, and the other helpers read the lists, positions and badges that result.
class MuseumDialogTest : public MuseumScreensTest {
protected:
    std::vector<ConfigTable> MoreTables() override {
        std::vector<ConfigTable> tables = MuseumScreensTest::MoreTables();
        tables.push_back({"t_card_attribute", {"id", "name", "icon", "desc", "format"}, {{"1", "攻击", "", "", ""}}});
        tables.push_back({"t_card_star", {"star", "domain_addition", "level_limit"}, {}});
        tables.push_back({"t_territory_info", {"id", "era"}, {}});
        // These tables need to exist but carry no rows here. A name the base fixture already
        // supplies is skipped, so its rows are kept and no table is listed twice.
        for (const char* table : {"t_card_job", "t_hero_break", "t_card_equip_mem_map", "t_card_equip_upstart",
                                  "t_up_start_VS_herolevel", "t_skill_mem_map", "t_skill_passive_mem_map",
                                  "t_card_pawn_mem_map", "t_pawn_break", "t_pawn_grow", "t_card_rarity"})
            if (std::none_of(tables.begin(), tables.end(), [&](const ConfigTable& t) { return t.name == table; }))
                tables.push_back({table, {"id"}, {}});
        tables = testing_support::WithDomainTables(std::move(tables));
        // The row is added after WithDomainTables, when the table is in the list. It gives domain
        // type 3 a level 1 name, 农田, which the summary test expects in its line for that type.
        for (auto& t : tables)
            if (t.name == "t_domain_level")
                t.rows.push_back({"3", "1", "农田", "", "", "", "", "", "", "", "", "0"});
        return tables;
    }
    void SetUp() override {
        MuseumScreensTest::SetUp();
        testing_support::LoadModule<CardModule>();
        testing_support::LoadModule<DomainModule>();
        // Key 974 needs its {0} because the domain's name is put into it: 农田 gives 农田产量. Other
        // keys come back as L and the key, so a text shows which key was used.
        HotBehaviour::SetLanguageLookup([](const std::string& key) -> std::string {
            if (key == "974") return "{0}产量";
            return "L" + key;
        });
        dialog = Dialogs::MuseumDialog();
        log->clear();
    }

    void Show() {
        const eng::rt::Args none;
        UIUtils::ShowBlur(dialog, &none);
        step(3);
        // An assertion inside a helper ends just the helper, so the test goes on after a failure
        // here.
        ASSERT_TRUE(dialog->wrapper()) << "the dialog's template is bound";
    }
    // The live children of `group`.
    static size_t Live(const eng::Ref<eng::SceneObject>& group) {
        // Destroyed children may still be in the list of a group, so they are left out of the
        // count. A plain child count could include entries of an earlier showing.
        size_t n = 0;
        if (group)
            for (const auto& child : group->children()) n += !child->destroyed();
        return n;
    }
    template <class T>
    static std::vector<std::shared_ptr<T>> Entries(const eng::Ref<eng::SceneObject>& group) {
        std::vector<std::shared_ptr<T>> out;
        if (group)
            for (const auto& child : group->children())
                if (!child->destroyed())
                    if (auto e = HotGameObjectExt::GetHotComponent<T>(*child)) out.push_back(e);
        return out;
    }
    // The anchored x of `go` after each of `times` seconds since now.
    std::vector<float> SlideAt(const eng::Ref<eng::SceneObject>& go, std::vector<double> times) {
        std::vector<float> xs;
        double at = 0;
        for (double t : times) {
            advance(t - at, 0.01f);
            at = t;
            xs.push_back(go->get<eng::LayoutRect>()->anchored_position().x);
        }
        return xs;
    }
    // A tab without a badge node counts as not red.
    static bool Red(const MuseumTabParts& tab) { return tab.RedPoint && tab.RedPoint->active_self(); }

    std::shared_ptr<MuseumDialog> dialog;
};

TEST_F(MuseumDialogTest, EveryShowingOpensTheItemPageWithItsSlideAndTheAnimalTabSlidesItsContent) {
    eng::Animator yry, panda;
    Show();
    // The animators are locals handed over as plain pointers after the first showing, so the
    // states they record begin with the first tab click. The dialog is hidden before the test ends
    // and they go away.
    dialog->YryAnimator = &yry;
    dialog->PandaAnimator = &panda;
    const auto& w = *dialog->wrapper();
    EXPECT_EQ(w.Text_Title_Name->text, "L971");
    EXPECT_TRUE(w.Label_Btn->active_self());
    EXPECT_TRUE(w.GO_Item_Parent->active_self());
    EXPECT_FALSE(w.GO_Animal->active_self()) << "the first showing hides the animal page after building it";
    EXPECT_EQ(Live(w.GO_Item_Parent), museum->GetCache().size());
    EXPECT_EQ(Live(w.GO_Animal_Anchor), museum->GetAnimalCache().size());
    ASSERT_EQ(dialog->areaToggles.size(), 1u);
    EXPECT_EQ(dialog->areaToggles[0]->name->text, "L968");
    EXPECT_TRUE(dialog->areaToggles[0]->toggle->is_on());

    // The animal tab: its figures' states, the title, and the content's slide.
    dialog->OnClickMuseumAnimalBtn();
    EXPECT_EQ(yry.state(), "yuruyi");
    EXPECT_EQ(panda.state(), "qi");
    EXPECT_EQ(w.Text_Title_Name->text, "L972");
    EXPECT_FALSE(w.Label_Btn->active_self());
    EXPECT_TRUE(w.GO_Animal->active_self());
    EXPECT_FALSE(w.GO_Item_Parent->active_self());
    EXPECT_FALSE(w.ctrl.lock()->selectImage->active_self());
    EXPECT_TRUE(w.ctrl1.lock()->selectImage->active_self());
    EXPECT_FLOAT_EQ(w.GO_content->transform().local_position().x, 1000.0f);
    // The content starts at 1000, runs past its place to -132 at 0.5 seconds, swings back to -50
    // at 0.7 and settles at -77.7 from 0.8 on.
    const auto animal = SlideAt(w.GO_content, {0.5, 0.7, 0.8, 1.0});
    EXPECT_NEAR(animal[0], -132.0f, 0.5f);
    EXPECT_NEAR(animal[1], -50.0f, 0.5f);
    EXPECT_NEAR(animal[2], -77.7f, 0.5f);
    EXPECT_FLOAT_EQ(animal[3], -77.7f) << "it rests at -77.7";

    // The tab of the page shown does nothing.
    const size_t played = yry.played_states().size();
    dialog->OnClickMuseumAnimalBtn();
    EXPECT_EQ(yry.played_states().size(), played);
    EXPECT_FLOAT_EQ(w.GO_content->get<eng::LayoutRect>()->anchored_position().x, -77.7f);

    // Hidden on the animal page, shown again: the item page with its slide.
    dialog->Hide();
    step(2);
    EXPECT_EQ(Live(w.GO_Item_Parent), 0u);
    EXPECT_EQ(Live(w.GO_Animal_Anchor), 0u);
    Show();
    EXPECT_EQ(dialog->selectType, MuseumOpenType::MuseumItem);
    EXPECT_EQ(yry.state(), "bian");
    EXPECT_EQ(panda.state(), "qishenqian");
    EXPECT_EQ(w.Text_Title_Name->text, "L971");
    EXPECT_TRUE(w.Label_Btn->active_self());
    EXPECT_TRUE(w.ctrl.lock()->selectImage->active_self());
    EXPECT_FALSE(w.ctrl1.lock()->selectImage->active_self());
    EXPECT_EQ(Live(w.GO_Item_Parent), museum->GetCache().size()) << "the entries are shown once";
    EXPECT_EQ(Live(w.GO_Animal_Anchor), museum->GetAnimalCache().size());
    EXPECT_EQ(dialog->areaToggles.size(), 1u) << "the area tabs are made once";
    // Pressing the item tab again does nothing.
    const size_t shownStates = yry.played_states().size();
    dialog->OnClickMuseumBtn();
    EXPECT_EQ(yry.played_states().size(), shownStates);
    // The slide of the showing is run to its end first, so that it does not mix with the slides
    // measured below.
    advance(1.0, 0.05f);
    EXPECT_FLOAT_EQ(w.GO_Item_Parent->transform().local_position().x, 0.0f) << "the showing's slide ends at 0";

    // The item tab from the animal page: the item slide, measured from its start.
    dialog->OnClickMuseumAnimalBtn();
    advance(1.0, 0.05f);
    dialog->OnClickMuseumBtn();
    EXPECT_FLOAT_EQ(w.GO_Item_Parent->transform().local_position().x, -1000.0f);
    const auto items = SlideAt(w.GO_Item_Parent, {0.5, 0.7, 0.8, 1.0});
    EXPECT_NEAR(items[0], 33.0f, 3.0f);
    EXPECT_NEAR(items[1], -20.0f, 3.0f);
    EXPECT_NEAR(items[2], 0.0f, 3.0f);
    EXPECT_FLOAT_EQ(items[3], 0.0f);
    dialog->Hide();
    step(2);
}

// PropLines works on the totals alone, so no dialog is shown. Each set of totals is filled with a
// key that has a name, and some with one that has none or belongs to another dynasty.
TEST_F(MuseumDialogTest, TheBonusSummaryNamesEachSetsBonusesAndSkipsOtherDynasties) {
    AttributeData buff;
    buff.card_attribute_values[1] = 1.5f;
    buff.card_attribute_percents[1] = 0.05f;
    buff.card_dynasty_attribute_values["1"][1] = 1.5f;
    buff.card_dynasty_attribute_values["2"][1] = 9.0f;
    buff.domain_attribute_percents[3] = 0.05f;
    buff.domain_attribute_percents[8] = 0.1f;
    buff.card_attribute_values[99] = 2.0f;
    const auto lines = MuseumDialog::PropLines(buff);
    std::vector<std::pair<std::string, int>> got;
    for (const auto& l : lines) got.emplace_back(l.text, l.fontSize);
    // The order follows the sets and the keys in them, not the order of filling: key 99 was set
    // last and comes second. A key without a row keeps its line with an empty name, and a whole
    // value prints as 2. Dynasty 2 with its 9.0 gives no line. Domain lines have font size 22, the
    // others 0.
    const std::vector<std::pair<std::string, int>> want{
        {"<color=#89532D>攻击：1.5</color>", 0},
        {"<color=#89532D>：2</color>", 0},
        {"<color=#89532D>攻击：5%</color>", 0},
        {"<color=#89532D>L973攻击1.5</color>", 0},
        {"<color=#89532D>农田产量5%</color>", 22},
        {"<color=#89532D>产量10%</color>", 22}};
    EXPECT_EQ(got, want);
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "museum: no t_card_attribute row 99"));
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "museum: no level-1 domain row of type 8"));
    EXPECT_TRUE(MuseumDialog::PropLines(AttributeData{}).empty());
}

TEST_F(MuseumDialogTest, TheSummaryOfTheShownDialogSumsTheActivatedAnimalsInQuietLines) {
    Show();
    const auto& w = *dialog->wrapper();
    EXPECT_TRUE(LineTexts(w.GO_Prop_Anchor).empty()) << "no activated animal";
    dialog->Hide();
    step(2);
    // Animals 1 and 2 give the same attribute: one line with the sum.
    eng::Json animals = eng::Json::object();
    animals["1"] = Record("1", 1);
    animals["2"] = Record("2", 1);
    // The records arrive while the dialog is hidden, and the summary is read after the next
    // showing has built it from them.
    museum->Init(eng::Json::object(), animals);
    Show();
    const auto buff = museum->GetAnimalAllBuff();
    // The single key proves that the two animals were added into one total; the expected text is
    // then made from that total and not from a fixed number.
    ASSERT_EQ(buff.card_attribute_values.size(), 1u);
    const std::string sum = zr_numtext::Float(buff.card_attribute_values.at(1));
    EXPECT_EQ(LineTexts(w.GO_Prop_Anchor), std::vector<std::string>{"<color=#89532D>攻击：" + sum + "</color>"});
    EXPECT_EQ(LineAnimations(w.GO_Prop_Anchor), std::vector<bool>{false});
    dialog->Hide();
    step(2);
    EXPECT_TRUE(LineTexts(w.GO_Prop_Anchor).empty());
}

TEST_F(MuseumDialogTest, TheTabsBadgesFollowTheModuleAndARefreshOfTheItemPageLeavesTheAnimalTab) {
    // Every item at its top level: nothing to do on the item side.
    eng::Json records = eng::Json::object();
    // Giving each item its own maxlevel leaves no activation and no upgrade open, so the later red
    // badges can come only from what the test changes. The animals get no records.
    for (const auto& info : museum->GetCache()) records[info->id] = Record(info->id, info->maxlevel, info->area_id);
    museum->Init(records, nullptr);
    ASSERT_FALSE(MuseumDialog::CheckMuseumRedPoint());
    ASSERT_FALSE(MuseumDialog::CheckMuseumAnimalRedPoint());
    Show();
    const auto& w = *dialog->wrapper();
    auto items = w.ctrl.lock();
    auto animals = w.ctrl1.lock();
    auto& area = *dialog->areaToggles[0];
    EXPECT_FALSE(Red(*items));
    EXPECT_FALSE(Red(*animals));
    EXPECT_FALSE(Red(area));

    // Item 101 not activated and its activation cost owned: both tests come on.
    records.erase("101");
    museum->Init(records, nullptr);
    // Resource 2 pays for both sides: 500 of it covers item 101 and also the activation of an
    // animal, so one change turns on both tests.
    Have(2, 500);
    EXPECT_TRUE(MuseumDialog::CheckMuseumRedPoint());
    EXPECT_TRUE(MuseumDialog::CheckMuseumAnimalRedPoint());
    // The slide of the showing is finished first. Otherwise the check for x = 0 after the refresh
    // could meet a page still on its way.
    advance(1.0, 0.05f);
    // Holding the old entries keeps their memory in use, so a new entry cannot get the same
    // address and the comparison of the pointers below is reliable.
    const auto before = Entries<MuseumItemCtrl>(w.GO_Item_Parent);
    dialog->Refresh();
    step();
    EXPECT_TRUE(Red(*items));
    EXPECT_TRUE(Red(area)) << "the switched-on area tab";
    EXPECT_FALSE(Red(*animals)) << "a refresh of the item page leaves the animal tab";
    const auto after = Entries<MuseumItemCtrl>(w.GO_Item_Parent);
    EXPECT_EQ(after.size(), before.size());
    ASSERT_FALSE(after.empty());
    EXPECT_NE(after.front(), before.front()) << "the entries are made anew";
    EXPECT_FLOAT_EQ(w.GO_Item_Parent->transform().local_position().x, 0.0f) << "no slide on a refresh";

    // The next showing sets both type tabs and every area tab.
    dialog->Hide();
    step(2);
    Show();
    EXPECT_TRUE(Red(*items));
    EXPECT_TRUE(Red(*animals));
    EXPECT_TRUE(Red(area));
    dialog->Hide();
    step(2);
}

TEST_F(MuseumDialogTest, ARefreshWhileHiddenBuildsNothing) {
    Show();
    dialog->Hide();
    step(2);
    EXPECT_FALSE(dialog->shown());
    EXPECT_EQ(Live(dialog->wrapper()->GO_Item_Parent), 0u);
    // The refresh must leave the lists empty while the dialog is hidden. The showing after it then
    // has exactly one entry for each cached item, which shows that nothing was left over to be
    // built twice.
    dialog->Refresh();
    EXPECT_EQ(Live(dialog->wrapper()->GO_Item_Parent), 0u);
    Show();
    EXPECT_EQ(Live(dialog->wrapper()->GO_Item_Parent), museum->GetCache().size());
    dialog->Hide();
    step(2);
}

}  // namespace
