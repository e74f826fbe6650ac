/*
 * Seeds the domain fixture with messenger data and turns what the domain module raises into short
 * strings in order of arrival. MoreTables supplies the config rows and takes the message rows from
 * the virtual ContentRows, so a derived fixture can change those alone. SetUp adds the listeners
 * that fill `events`; a test then sends a request, settles and compares the list. Content and
 * Record give the same message as reply JSON and as a parsed record.
 */
#pragma once
// The messenger against the local game server: the domain fixture with three
// characters, their events and message rows, a player cookie store, and the
// module's messenger events traced.
#include "data/Cookie.h"
#include "modes/domain/parlo/ParloLocalData.h"
#include "tests/modes/domain/domain_fixture.h"

namespace parlo_testing {

using domain_testing::DomainModuleTest;
using modes_testing::Rule;
using testing_support::ConfigTable;

// A message row of t_parlo_content.
inline std::vector<std::string> ContentRow(const std::string& event, int index, const std::string& content,
                                           const std::string& option1 = "", const std::string& option2 = "",
                                           int audio = 0, const std::string& reward = "") {
    // Follows the column order of t_parlo_content. The answer texts come from the content, so
    // "Good morning" gets "answer1:Good morning" and "answer2:Good morning", even where the option
    // itself is empty.
    return {event,   std::to_string(index), content, option1, "answer1:" + content, "0", option2,
            "answer2:" + content, "0", std::to_string(audio), reward};
}

class ParloFixture : public DomainModuleTest {
protected:
    std::vector<ConfigTable> MoreTables() override {
        auto tables = DomainModuleTest::MoreTables();
        tables.push_back(ConfigTable{"t_parlo_character",
                                     {"id", "name", "icon", "dynasty", "hobby", "add_message", "add_condition", "signature"},
                                     {{"1", "Ada", "head_ada", "Han", "chess", "hello", "", "sig1"},
                                      {"2", "Bo", "head_bo", "Tang", "tea", "hi", "", "sig2"},
                                      {"3", "Cy", "head_cy", "Song", "poems", "hey", "", "sig3"}}});
        // The character column decides which conversation an event belongs to: e1, e1b and e5 go
        // to character 1, e2 and e6 to 2, e3 and e4 to 3. e1b has no message row below.
        tables.push_back(ConfigTable{"t_parlo_event",
                                     {"id", "character", "unique", "weight"},
                                     {{"e1", "1", "0", "1"}, {"e2", "2", "0", "1"}, {"e3", "3", "0", "1"}, {"e1b", "1", "0", "1"},
                                      {"e4", "3", "0", "1"}, {"e5", "1", "0", "1"}, {"e6", "2", "0", "1"}}});
        std::vector<std::vector<std::string>> rows;
        for (auto& r : ContentRows()) rows.push_back(std::move(r));
        tables.push_back(ConfigTable{"t_parlo_content",
                                     {"dialogue_id", "index", "content", "option1", "option_content1", "result1", "option2",
                                      "option_content2", "result2", "isAudio", "reward"},
                                     std::move(rows)});
        return tables;
    }
    // e1 has two rows at index 2, so a lookup has to choose between them. e2 has a reward but no
    // answers, and e5 leaves the first option empty and fills only the second.
    virtual std::vector<std::vector<std::string>> ContentRows() {
        return {ContentRow("e1", 1, "Good morning", "Hi", "Bye"), ContentRow("e1", 2, "How are you", "Fine"),
                ContentRow("e1", 2, "a later row of the same position"), ContentRow("e2", 1, "A gift", "", "", 0, "5,1,10"),
                ContentRow("e3", 1, "0123456789", "Yes", "No", 1),
                // A 12-character voice without answers; a text whose fourth unit
                // starts a pair outside the BMP; a voice with a reward.
                ContentRow("e4", 1, "abcdefghijkl", "", "", 1), ContentRow("e5", 1, "ab\xF0\x9F\x98\x80" "c", "", "Only"),
                ContentRow("e6", 1, "Open me", "Take", "", 1, "5,1,3")};
    }
    // The base set-up has to come first, since the listeners are added to `domains`. A derived
    // fixture that overrides this must call it, or `events` stays empty.
    void SetUp() override {
        DomainModuleTest::SetUp();
        Cookie::InitCookiesPrivate("p-parlo");
        // Makes a text show its key. The two listed keys also get a placeholder, so a toast such
        // as "L1190(Bo)" proves both the key and the argument.
        HotBehaviour::SetLanguageLookup([](const std::string& key) -> std::string {
            for (const char* named : {"1188", "1190"})
                if (key == named) return "L" + key + "({0})";
            return "L" + key;
        });
        domains->onParloChanged.AddListener(
            [this](const ParloData& d) { events.push_back("parlo:" + std::to_string(d.time)); });
        domains->onParloContentChanged.AddListener([this](const ParloContentData& c, bool isFirst) {
            // A received e2 at index 1 reads "content:e2/1/received", a new e1 at index 1
            // "content:e1/1/first". With both flags set, "/received" comes before "/first".
            events.push_back("content:" + c.id + "/" + std::to_string(c.index) + (c.received ? "/received" : "") +
                             (isFirst ? "/first" : ""));
        });
        domains->onParloContactChanged.AddListener(
            [this](const ParloContactData& c) { events.push_back("contact:" + c.character); });
        domains->UpdateRedBot1.AddListener([this] { events.push_back("redbot"); });
    }
    static eng::Json Content(const std::string& id, int index, bool received = false, bool active = false) {
        return {{"id", id}, {"index", index}, {"received", received}, {"active", active}};
    }
    // Goes through Read on the JSON a reply would carry instead of filling the fields one by one;
    // `active` stays false.
    static ParloContentData Record(const std::string& id, int index, bool received = false) {
        ParloContentData c;
        c.Read(Content(id, index, received));
        return c;
    }

    // Grows through the whole test, so clear it before checking a later request, or the earlier
    // entries stay in the comparison.
    std::vector<std::string> events;
};

}  // namespace parlo_testing
