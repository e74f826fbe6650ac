// The JSON writer and reader, the text form of tree values, and the collection
// reads, writes and clones of JSON models.
#include <memory>
#include <string>
#include <vector>

#include "framework/ZRJson.h"
#include "framework/ZRJsonUtils.h"
#include "framework/ZRUtils.h"
#include "tests/support/engine_fixture.h"

namespace {

using eng::Json;

class JsonHelpersTest : public testing_support::EngineTest {};

// A model with a nested list, as map files and flow data have them.
struct Item : IZRJsonReader, IZRJsonWriter {
    std::string id;
    // The default of -1 tells two cases apart: a model read from an absent value keeps it, while
    // an object without "count" sets 0.
    int64_t count = -1;
    bool readFromAbsent = false;
    std::vector<std::string> tags;

    // Returns early on null, leaving the other fields at their defaults. A missing "tags" is
    // passed on as a null value, which empties the list.
    void Read(const Json& reader) override {
        readFromAbsent = reader.is_null();
        if (readFromAbsent) return;
        id = reader.value("id", std::string());
        count = reader.value("count", int64_t{0});
        ZRJsonUtils::Read(tags, reader.contains("tags") ? reader["tags"] : Json());
    }
    Json Write() const override { return Json{{"id", id}, {"count", count}, {"tags", ZRJsonUtils::Write(tags)}}; }
};

// Fails on its second read.
struct Fragile : IZRJsonReader {
    // The failure depends on the content, not on a count of reads: an object with the key "bad"
    // throws, and other values are accepted without storing anything.
    void Read(const Json& reader) override {
        if (reader.is_object() && reader.contains("bad")) throw eng::FormatError("bad item");
    }
};

TEST_F(JsonHelpersTest, NumberTextsOfTheTextFormAndTheWriter) {
    struct Case {
        Json value;
        const char* text;
    };
    // Both forms agree on these; they differ only where 15 digits lose a double.
    std::vector<Case> table = {
        {2.5, "2.5"},       {3.0, "3"},          {1e15, "1E+15"},        {0.00001, "1E-05"},
        {0.0001, "0.0001"}, {int64_t{-5}, "-5"}, {-1.5e-7, "-1.5E-07"},  {123456789012345.0, "123456789012345"},
    };
    for (auto& c : table) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ZRJson::ToText(c.value), c.text);
        EXPECT_EQ(ZRJson::Serialize(c.value), c.text);
    }
    // 15 significant digits for the text form, the round trip for the writer.
    EXPECT_EQ(ZRJson::ToText(0.1 + 0.2), "0.3");
    // The sum is not exactly 0.3. Rounded to 15 digits it looks so, but it takes 17 digits to read
    // the same double back.
    EXPECT_EQ(ZRJson::Serialize(0.1 + 0.2), "0.30000000000000004");
    EXPECT_EQ(zr_numtext::RoundTrip(1234567890123456.7), "1.2345678901234568E+15");
    EXPECT_EQ(zr_numtext::RoundTrip(-0.1), "-0.1");
}

TEST_F(JsonHelpersTest, TextFormOfOtherValues) {
    EXPECT_EQ(ZRJson::ToText("x"), "x");
    EXPECT_EQ(ZRJson::ToText(true), "True");
    EXPECT_EQ(ZRJson::ToText(false), "False");
    // Containers give their type name and not their content, and null has no text at all, so it
    // throws.
    EXPECT_EQ(ZRJson::ToText(Json::array()), "System.Collections.Generic.List`1[System.Object]");
    EXPECT_EQ(ZRJson::ToText(Json::object()), "System.Collections.Generic.Dictionary`2[System.String,System.Object]");
    EXPECT_THROW(ZRJson::ToText(Json()), eng::NullReferenceError);
}

TEST_F(JsonHelpersTest, WriterKeepsOrderAndReaderKeepsTheLastRepeatedKey) {
    Json v = Json::object();
    // The keys are inserted as z, a, m, an order that sorting would change, so the expected text
    // shows that insertion order is kept.
    v["z"] = nullptr;
    v["a"] = Json::array({1, 2.5, "t\"x\n", false, Json::object()});
    v["m"] = Json{{"k", true}};
    const std::string text = R"({"z":null,"a":[1,2.5,"t\"x\n",false,{}],"m":{"k":true}})";
    EXPECT_EQ(ZRJson::Serialize(v), text);
    EXPECT_EQ(ZRJson::Deserialize(text), v);
    // JSON has no notation for NaN, so it is written as null.
    EXPECT_EQ(ZRJson::Serialize(std::nan("")), "null");

    Json r = ZRJson::Deserialize(std::string(R"({"k":1,"d":2.0,"k":"last"})"));
    EXPECT_EQ(r["k"], "last");
    EXPECT_TRUE(r["d"].is_number_float());
    EXPECT_TRUE(ZRJson::Deserialize(std::nullopt).is_null());
    EXPECT_THROW(ZRJson::Deserialize(std::string("{")), eng::FormatError);
    // A whole double writes without a point, so it reads back as an integer.
    EXPECT_TRUE(ZRJson::Deserialize(ZRJson::Serialize(3.0)).is_number_integer());
}

TEST_F(JsonHelpersTest, TextThatIsNotUtf8WritesItsBadBytesAsReplacementCharacters) {
    // A value from a damaged preference: the writer gives a text that reads back.
    Json v = Json::object();
    // None of these bytes can start a valid UTF-8 sequence, and each becomes one U+FFFD, in keys
    // as well as values. The split literal keeps "b" out of the hex escape.
    v[std::string("k\x9c")] = Json::array({std::string("a\xff\xfe" "b"), "ok"});
    const std::string text = ZRJson::Serialize(v);
    EXPECT_EQ(text, "{\"k\xef\xbf\xbd\":[\"a\xef\xbf\xbd\xef\xbf\xbd" "b\",\"ok\"]}");
    // The replacements are valid text, so a second pass changes nothing.
    EXPECT_EQ(ZRJson::Serialize(ZRJson::Deserialize(text)), text);
}

TEST_F(JsonHelpersTest, ReadModelsOverMixedList) {
    // Starts with two models to show that reading replaces the content: the result has three
    // elements, not five.
    std::vector<Item> items(2);
    ZRJsonUtils::Read(items, eng::json::parse(R"([{"id":"a","count":2}, 5, {"id":"b","tags":["x",1,true]}])"));
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].id, "a");
    EXPECT_EQ(items[0].count, 2);
    // The bare 5 is not an object, so its model is read as if from an absent value but keeps its
    // place in the list.
    EXPECT_TRUE(items[1].readFromAbsent);
    EXPECT_EQ(items[1].count, -1);
    // List elements of type string take the text form of each value, so 1 becomes "1" and true
    // becomes "True".
    EXPECT_EQ(items[2].tags, (std::vector<std::string>{"x", "1", "True"}));

    std::vector<std::shared_ptr<Item>> held;
    // For a list of pointers the reader creates each model itself.
    ZRJsonUtils::Read(held, eng::json::parse(R"([{"id":"p"}])"));
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held[0]->id, "p");

    // An absent list empties the collection.
    ZRJsonUtils::Read(items, Json());
    EXPECT_TRUE(items.empty());
    EXPECT_THROW(ZRJsonUtils::Read(items, Json{{"id", "a"}}), eng::InvalidCastError);
}

TEST_F(JsonHelpersTest, ReadFailuresKeepWhatWasRead) {
    std::vector<std::string> texts{"old"};
    // "old" is dropped first, "a" is stored, the null throws and "c" is never reached, which
    // leaves one element.
    EXPECT_THROW(ZRJsonUtils::Read(texts, eng::json::parse(R"(["a", null, "c"])")), eng::NullReferenceError);
    EXPECT_EQ(texts, std::vector<std::string>{"a"});

    std::vector<Fragile> models;
    EXPECT_THROW(ZRJsonUtils::Read(models, eng::json::parse(R"([{}, {"bad":1}, {}])")), eng::FormatError);
    // The first model was complete; the one that failed while reading is not in the list.
    EXPECT_EQ(models.size(), 1u);
}

TEST_F(JsonHelpersTest, WriteCollections) {
    // An empty list writes as [] and not as null.
    EXPECT_EQ(ZRJsonUtils::Write(std::vector<Item>{}), Json::array());
    EXPECT_EQ(ZRJsonUtils::Write(std::vector<std::string>{"a", "b"}), Json::array({"a", "b"}));
    Item a;
    a.id = "a";
    a.count = 3;
    EXPECT_EQ(ZRJsonUtils::Write(std::vector<Item>{a}),
              eng::json::parse(R"([{"id":"a","count":3,"tags":[]}])"));
    std::vector<std::shared_ptr<Item>> held{std::make_shared<Item>(), nullptr};
    // The first model is fine; the null pointer after it makes the whole write fail.
    EXPECT_THROW(ZRJsonUtils::Write(held), eng::NullReferenceError);
}

TEST_F(JsonHelpersTest, CloneIsDistinctAndWritesEqual) {
    auto model = std::make_shared<Item>();
    model->id = "m";
    model->count = 9;
    model->tags = {"x", "y"};
    std::shared_ptr<Item> copy = ZRJsonUtils::Clone(model);
    ASSERT_NE(copy, model);
    EXPECT_EQ(copy->Write(), model->Write());
    // Changing the copy's list must leave the model with two tags, so the nested list is not
    // shared.
    copy->tags.push_back("z");
    EXPECT_EQ(model->tags.size(), 2u);

    // The overload for values returns a model directly, while the one for pointers returns a new
    // pointer and throws on null.
    Item byValue = ZRJsonUtils::Clone(*model);
    EXPECT_EQ(byValue.Write(), model->Write());
    EXPECT_THROW(ZRJsonUtils::Clone(std::shared_ptr<Item>()), eng::NullReferenceError);
}

}  // namespace
