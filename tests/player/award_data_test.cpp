// Award records: award and cost texts, look-ups, the builders over parsed
// resource changes, the award order and the small pure helpers.
#include <gtest/gtest.h>

#include "cards/CardDebris.h"
#include "cards/CardHeroModel.h"
#include "engine/log.h"
#include "tests/player/resource_fixture.h"

namespace {

using namespace card_testing;
using eng::LogLevel;

// Adds two makers to the resource fixture: pooled records for the builders that parse resource
// changes, and bare awards for the sort and filter tests.
class AwardDataTest : public ResourceChangeTest {
protected:
    // num becomes the record's own number, r_num; gains, losses and previews are set later by the
    // test. params is the comma text from which debris data is read.
    std::shared_ptr<ResourceData> Record(int type, int id, int64_t num, const std::string& params = "") {
        return pool().CreateResourceData("p-1", {{"r_num", num}}, Static(type, id, 2, params), false);
    }
    // Fills just the three fields that ordering and filtering are tested on; names and images stay
    // unset.
    std::shared_ptr<AwardData> Award(ResourceType type, int id, int rarity) {
        auto a = std::make_shared<AwardData>();
        a->ResType = type;
        a->ResId = id;
        a->Rarity = rarity;
        return a;
    }
};

TEST_F(AwardDataTest, RecordAndAwardTexts) {
    const auto records = ResRecord::GetRecordsByStr("5,2,100,");
    ASSERT_TRUE(records);
    EXPECT_EQ(*records, (std::vector<ResRecord>{{5, 2, 100}})) << "a trailing comma is allowed here";
    // An empty text gives an empty list, while a broken one gives a null result. Callers can tell
    // the two apart.
    EXPECT_EQ(ResRecord::GetRecordsByStr("")->size(), 0u);
    EXPECT_FALSE(ResRecord::GetRecordsByStr("5,2"));
    EXPECT_TRUE(log->has(LogLevel::Error, "奖励数据格式不对！配置项：5,2"));
    // A single record takes the first three pieces and ignores the rest.
    EXPECT_EQ(ResRecord::CreateRecord("7,3,9,extra"), (ResRecord{7, 3, 9}));

    // The preview is stricter than GetRecordsByStr above, which accepts this same text.
    EXPECT_FALSE(UtilResManager::PreviewAwardByAwardStr("5,2,100,")) << "four pieces";
    EXPECT_TRUE(log->has(LogLevel::Error, "奖励数据格式不对！配置项：5,2,100,"));
    const auto awards = UtilResManager::PreviewAwardByAwardStr("5,2,100,6,1001,5");
    ASSERT_TRUE(awards);
    ASSERT_EQ(awards->size(), 2u);
    EXPECT_EQ((*awards)[0]->ResName, "gold");
    EXPECT_EQ((*awards)[0]->ImgPath, "gold_img");
    EXPECT_EQ((*awards)[1]->ResName, "debris");

    // The one-by-one variant throws where InitParse would return an award without a name.
    // ADD_FAILURE catches the case in which nothing is thrown.
    try {
        UtilResManager::PreviewAwardOneByOne("1,1001,1,5,99,1");
        ADD_FAILURE() << "a common resource without a catalogue row";
    } catch (const eng::Exception& e) {
        EXPECT_EQ(std::string(e.what()), "ASSERT ERROR: 未找到资源：5_99");
    }
    const auto strict = UtilResManager::PreviewAwardOneByOne("1,1001,1,6,1001,2,7,3,4");
    ASSERT_TRUE(strict) << "cards and debris need no catalogue row";
    EXPECT_EQ((*strict)[2]->ResName, "book");
    EXPECT_EQ((*strict)[2]->Rarity, 3);
}

TEST_F(AwardDataTest, InitParseLooksUpCardsDebrisAndTheCatalogue) {
    // The last argument is the rarity handed in. Debris replaces the -1 with the 4 it looks up;
    // the unknown resource below keeps it.
    const auto debris = AwardData::InitParse(ResourceType::CardDebris, 1001, 5, -1);
    EXPECT_EQ(debris->ResName, "debris");
    EXPECT_EQ(debris->Desc, "dd");
    EXPECT_EQ(debris->Rarity, 4);
    ASSERT_TRUE(debris->CardDebrisAwardData);
    EXPECT_EQ(debris->CardDebrisAwardData->addCount, 5);
    EXPECT_EQ(debris->CardDebrisAwardData->ownCount, 0);

    const auto unknown = AwardData::InitParse(ResourceType::COMMON, 99, 1, -1);
    EXPECT_EQ(unknown->Rarity, -1);
    // A failed look-up leaves name and image null, not empty.
    EXPECT_FALSE(unknown->ResName);
    EXPECT_FALSE(unknown->ImgPath);
    EXPECT_FALSE(unknown->GetMiniImgPath());

    const auto card = AwardData::InitParse(ResourceType::CARD, 1001, 1, -1);
    ASSERT_TRUE(card->CardAwardResData);
    EXPECT_EQ(card->CardAwardResData->pcid, "");
    EXPECT_EQ(card->CardAwardResData->fightingWithoutGroup, 77);

    const auto plain = AwardData::InitParseStr("5,2,100");
    EXPECT_EQ(plain->ToRescord(), (ResRecord{5, 2, 100}));
    // InitParseStr does no look-up: gold has a catalogue name, yet it stays empty here.
    EXPECT_EQ(plain->ResName, "");
    EXPECT_EQ(plain->Rarity, 0);
}

TEST_F(AwardDataTest, BuildersOverParsedParts) {
    // Four different numbers, 900, 100, 30 and 12, so each count below shows which of them was
    // read.
    const auto gold = Record(5, 2, 900);
    gold->addNum(100);
    gold->subNum(30);
    gold->previewNum(12);
    // Piece 0 is the needed count. Pieces 1 and 3 are plain words, so the parser must not try to
    // read them as numbers.
    const auto debris = Record(6, 1001, 3, "30,x,4,y,1,2,0");
    debris->addNum(2);
    auto card = std::make_shared<CardHeroModel>(1001, "", false);
    auto other = std::make_shared<CardHeroModel>(1002, "", false);

    ResourcePart part;
    part.filled = true;
    // debris is put both here and in carddebris, so it appears twice in the result: one debris,
    // two common and two cards make five.
    part.common = {gold, debris};
    part.card = {card, other};
    // Just 1002 is listed as new, so of the two cards the second alone is marked.
    part.newAddCardList = std::vector<int>{1002};
    part.carddebris = std::vector<std::shared_ptr<ResourceData>>{debris};
    const auto awards = AwardData::ParseResource(part, ResourceOperationKey::ADD);
    ASSERT_EQ(awards.size(), 5u);
    EXPECT_EQ(awards[0]->ResType, ResourceType::CardDebris) << "debris, then common, then cards";
    EXPECT_EQ(awards[0]->ResName, "res1001");
    EXPECT_EQ(awards[0]->Count, 2);
    EXPECT_EQ(awards[1]->ResId, 2);
    EXPECT_EQ(awards[1]->Count, 100);
    EXPECT_EQ(awards[1]->ImgPath, "big;small");
    EXPECT_EQ(awards[1]->GetMiniImgPath(), "small");
    ASSERT_TRUE(awards[2]->CardDebrisAwardData) << "a common debris record carries its debris data";
    EXPECT_EQ(awards[2]->CardDebrisAwardData->needCount, 30);
    EXPECT_FALSE(awards[3]->IsNewCard);
    EXPECT_TRUE(awards[4]->IsNewCard);
    EXPECT_EQ(awards[4]->CardAwardResData, other);
    EXPECT_FALSE(AwardData::Clone(*awards[4])->IsNewCard);
    EXPECT_EQ(AwardData::Clone(*awards[4])->CardAwardResData, other) << "shared, not copied";

    struct Case {
        const char* key;
        int64_t count;
    } counts[] = {{"addResource", 100}, {"subResource", 30}, {"previewResource", 12}, {"", 900}};
    // The key selects the number: gained, lost or previewed. An empty key falls back to the
    // record's own 900.
    for (const auto& c : counts) EXPECT_EQ(AwardData::ParseResFormatData({gold}, c.key)[0]->Count, c.count) << c.key;
    EXPECT_EQ(AwardData::ParseCardDebrisData({debris}, "")[0]->Count, 0);

    const auto plain = AwardData::ParseResData(part, ResourceOperationKey::ADD);
    ASSERT_EQ(plain.size(), 4u) << "no debris list";
    EXPECT_FALSE(plain[3]->IsNewCard) << "no new-card marks";
    // A missing result and an empty JSON value both give an empty list and no exception.
    EXPECT_TRUE(AwardData::Parse(ResourceResultPtr(), "addResource").empty());
    EXPECT_TRUE(AwardData::Parse(eng::Json(), "addResource").empty());
}

TEST_F(AwardDataTest, DebrisFromAResourceRecord) {
    const auto record = Record(6, 1001, 0, "30,not,3,a number,1,2,0");
    // The record's own number is 0, so the owned count comes from the preview, 12. Once num is 30
    // below, that wins although the preview is still set.
    record->previewNum(12);
    CardDebrisData fromPreview(*record);
    EXPECT_EQ(fromPreview.ownCount, 12);
    EXPECT_EQ(fromPreview.needCount, 30);
    EXPECT_EQ(static_cast<int>(fromPreview.rarity), 3);
    EXPECT_EQ(static_cast<int>(fromPreview.country), 2);
    EXPECT_FALSE(fromPreview.CanCompound());
    EXPECT_FALSE(fromPreview.forwardDesc);
    record->num(30);
    EXPECT_EQ(CardDebrisData(*record).ownCount, 30);
    // Owning exactly the 30 needed is enough.
    EXPECT_TRUE(CardDebrisData(*record).CanCompound());
    // Three pieces are too few; the constructor throws instead of filling in defaults.
    EXPECT_THROW(CardDebrisData(*Record(6, 1002, 1, "30,1,3")), eng::IndexOutOfRangeError);
}

TEST_F(AwardDataTest, OrderFilterImagesAndFlyCounts) {
    AwardData::List list{Award(ResourceType::COMMON, 2, 1), Award(ResourceType::SKILLBOOK, 3, 3),
                         Award(ResourceType::CardDebris, 1001, 0), Award(ResourceType::COMMON, 1, 4)};
    // LstAwardSort is a three-way comparison; testing for below zero turns it into the strict
    // order std::sort requires.
    std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return AwardHelper::LstAwardSort(*a, *b) < 0; });
    EXPECT_EQ(list[0]->ResType, ResourceType::CardDebris);
    EXPECT_EQ(list[1]->ResId, 1) << "rarity 4 before 2";
    EXPECT_EQ(list[2]->ResId, 2);
    EXPECT_EQ(list[3]->ResType, ResourceType::SKILLBOOK);
    // Debris compares as equal whatever its id or rarity, here 0 against 4.
    EXPECT_EQ(AwardHelper::LstAwardSort(*Award(ResourceType::CardDebris, 1, 0), *Award(ResourceType::CardDebris, 2, 4)), 0);

    AwardData::List mixed{Award(ResourceType::COMMON, 2, 0), Award(ResourceType::COMMON, 3, 0),
                          Award(ResourceType::COMMON, 1, 0), Award(ResourceType::COMMON, 4, 0),
                          Award(ResourceType::SKILLBOOK, 2, 0)};
    // Works on the list in place and keeps the order. Common 2 and 3 go, while the skill book with
    // id 2 stays, so the type counts as well as the id.
    AwardHelper::RemoveAllCommonRes(mixed);
    ASSERT_EQ(mixed.size(), 3u);
    EXPECT_EQ(mixed[0]->ResId, 1);
    EXPECT_EQ(mixed[1]->ResId, 4);

    // A path without a semicolon serves both sizes; otherwise the large image stands first and the
    // small one second.
    EXPECT_EQ(AwardHelper::Get64SizeImgPath("one"), "one");
    EXPECT_EQ(AwardHelper::Get128SizeImgPath("one"), "one");
    EXPECT_EQ(AwardHelper::Get64SizeImgPath("big;small"), "small");
    EXPECT_EQ(AwardHelper::Get128SizeImgPath("big;small"), "big");
    EXPECT_EQ(AwardHelper::HeroDebrisRarityColors[1], (eng::Color{37 / 255.0f, 73 / 255.0f, 21 / 255.0f, 1}));

    // Both sides of each step are listed, such as 199 giving 2 and 200 giving 5. Zero and negative
    // counts give 2, not 1.
    const std::pair<int, int> flies[] = {{1, 1},      {99, 1},      {100, 2},      {0, 2},       {-5, 2},
                                         {199, 2},    {200, 5},     {499, 5},      {500, 6},     {999, 6},
                                         {1000, 7},   {9999, 7},    {10000, 8},    {29999, 8},   {30000, 9},
                                         {99999, 9},  {100000, 10}, {2000000, 10}};
    for (const auto& [count, icons] : flies) EXPECT_EQ(AwardHelper::CalcFlyEffectCount(count), icons) << count;
}

}  // namespace
