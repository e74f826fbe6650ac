// The object-to-JSON rule the settlement requests send their arguments by:
// plain values and JSON as they are, lists and maps of objects in order, a
// hero card by its server record, and anything without a JSON form left out
// with a warning naming where it stood.
#include <memory>
#include <string>
#include <vector>

#include "cards/CardHeroModelForm.h"
#include "framework/ZRObjectJson.h"
#include "tests/battle/view/settlement_fixture.h"

namespace {

using namespace settlement_testing;
using eng::rt::Any;

class ObjectJsonTest : public SettlementTest {};

TEST_F(ObjectJsonTest, ValuesListsMapsAndCardsBecomeJsonAndTheRestIsLeftOutWithAWarning) {
    RegisterCardJsonForms();
    auto card = Card("c7");
    ZRObjectJson::Map inner;
    inner.Add("n", int32_t{3});
    inner.Add("vec", Any(eng::Vec3{1, 2, 3}));
    ZRObjectJson::Map map;
    map.Add("none", Any());
    map.Add("flag", true);
    map.Add("count", int64_t{1} << 40);
    map.Add("ratio", 0.5f);
    map.Add("text", "t");
    map.Add("json", Json{{"k", Json::array({1, "x"})}});
    map.Add("list", Any::list(eng::rt::type_of<std::vector<Any>>(), {Any(1), Any(eng::Color{}), Any("a")}));
    map.Add("inner", Any::boxed(std::make_shared<ZRObjectJson::Map>(inner), eng::rt::type_of<ZRObjectJson::Map>()));
    map.Add("card", Any::boxed(card, eng::rt::type_of<CardHeroModel>()));
    map.Add("cards", Any::list(eng::rt::type_of<std::vector<Any>>(),
                               {Any::boxed(card, eng::rt::type_of<CardHeroModel>())}));
    map.Add("engine", Any(ui.panel));
    const Json out = ZRObjectJson::From(map);
    const Json expected = {{"none", nullptr},
                           {"flag", true},
                           {"count", int64_t{1} << 40},
                           {"ratio", 0.5},
                           {"text", "t"},
                           {"json", {{"k", Json::array({1, "x"})}}},
                           {"list", Json::array({1, "a"})},
                           {"inner", {{"n", 3}}},
                           {"card", *card->dirtyData},
                           {"cards", Json::array({*card->dirtyData})}};
    EXPECT_EQ(out.dump(), expected.dump());
    EXPECT_EQ((*card->dirtyData)["pcid"], "c7") << "the card's own record";
    for (const char* where : {"list[1]", "inner.vec", "engine"})
        EXPECT_TRUE(log->has(LogLevel::Warning, std::string("no JSON form, left out: ") + where)) << where;
}

}  // namespace
