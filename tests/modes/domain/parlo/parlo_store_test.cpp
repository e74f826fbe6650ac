// The messenger's local store under the per-player cookie: the stored layout,
// the cut to the last messages at load, text that does not read, entries that
// do not read, and a save killed at any moment.
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "data/Cookie.h"
#include "engine/runtime.h"
#include "modes/domain/parlo/ParloLocalData.h"
#include "tests/modes/domain/parlo/parlo_messages.h"
#include "tests/support/engine_fixture.h"

namespace {

using parlo_testing::Message;

// The tests read and write this value directly through Cookie as well as through Save and Load,
// and the error test looks for the key in quotes as a literal, so a new key means a new literal
// there.
constexpr const char* kKey = "parlo";

class ParloStoreTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Open();
    }
    // A restart of the client with the same player.
    void Restart() {
        eng::Engine::instance().reset();
        Open();
    }
    static void Open() {
        Cookie::InitCookiesPublic();
        Cookie::InitCookiesPrivate("p-parlo");
    }
    // Message ids are "e" plus the conversation's id and indexes run from 0 to messages - 1:
    // Conversation("c8", 8) holds "ec8" at 0 to 7.
    static std::shared_ptr<ParloContactLocalData> Conversation(const std::string& id, int messages) {
        auto c = std::make_shared<ParloContactLocalData>();
        c->id = id;
        for (int i = 0; i < messages; ++i) c->contents.push_back(Message("e" + id, i));
        return c;
    }
    // `n` conversations of one message each.
    static ParloLocalData Growing(int n) {
        // Conversation ids are "0" to n - 1, so Growing(0) is the empty store and two different n
        // never give the same text.
        ParloLocalData store;
        for (int i = 0; i < n; ++i) store.contacts.push_back(Conversation(std::to_string(i), 1));
        return store;
    }
    std::vector<std::string> Texts(eng::LogLevel level) const { return log->texts(level); }
};

TEST_F(ParloStoreTest, SaveWritesTheLayoutInKeyOrderAndLoadKeepsTheLastFiveMessages) {
    ParloLocalData store;
    store.contacts.push_back(Conversation("c8", 8));
    store.contacts.push_back(Conversation("c5", 5));
    store.contacts.push_back(std::make_shared<ParloContactLocalData>());
    store.contacts.back()->id = "c1";
    // The flags and the option differ from the defaults a missing key would give, so a field lost
    // on the way through the cookie shows up in the comparison after the restart.
    store.contacts.back()->contents.push_back(Message("ev", 3, true, 1, true, true));
    // Set away from 0 so that the 0 seen after the load proves the page was not stored.
    store.onPage = 2;
    store.Save(kKey);

    const std::string text = *Cookie::GetPrivate(kKey);
    // 66 is the exact length of the expected start; a change to the literal needs the same change
    // to the count.
    EXPECT_EQ(text.substr(0, 66), R"({"contacts":[{"id":"c8","messages":[{"id":"ec8","index":0,"reply":)");
    EXPECT_NE(text.find(R"({"id":"c1","messages":[{"id":"ev","index":3,"reply":true,"option":1,"listened":true,"received":true}]})"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(R"("reply":false,"option":0,"listened":false,"received":false)"), std::string::npos);

    Restart();
    auto loaded = ParloLocalData::Load(kKey);
    ASSERT_EQ(loaded->contacts.size(), 3u);
    EXPECT_EQ(loaded->onPage, 0) << "not stored";
    std::vector<int> kept;
    for (const auto& m : loaded->contacts[0]->contents) kept.push_back(m->index);
    EXPECT_EQ(kept, (std::vector<int>{3, 4, 5, 6, 7})) << "8 messages load as the last 5, oldest first";
    EXPECT_EQ(loaded->contacts[1]->contents.size(), 5u) << "exactly 5 load whole";
    EXPECT_EQ(loaded->contacts[1]->contents.front()->index, 0);
    const auto& answered = *loaded->contacts[2]->contents[0];
    // Both sides are compared in written form, which covers the message's stored fields in one
    // check.
    EXPECT_EQ(answered.Write(), store.contacts[2]->contents[0]->Write());
    EXPECT_TRUE(Texts(eng::LogLevel::Warning).empty());
}

TEST_F(ParloStoreTest, MissingKeysReadAsDefaultsAndAMissingOrEmptyValueIsAnEmptyStore) {
    EXPECT_TRUE(ParloLocalData::Load(kKey)->contacts.empty()) << "never saved";
    Cookie::SetPrivate(kKey, "");
    EXPECT_TRUE(ParloLocalData::Load(kKey)->contacts.empty());
    Cookie::SetPrivate(kKey, R"({"contacts":[{"id":"c","messages":[{"id":"e","index":2}]}]})");
    auto store = ParloLocalData::Load(kKey);
    ASSERT_EQ(store->contacts.size(), 1u);
    ASSERT_EQ(store->contacts[0]->contents.size(), 1u);
    const auto& m = *store->contacts[0]->contents[0];
    EXPECT_EQ(m.index, 2);
    EXPECT_FALSE(m.listened) << "a message without \"listened\"";
    EXPECT_FALSE(m.reply);
    EXPECT_EQ(m.option, 0);
    EXPECT_FALSE(m.received);
    EXPECT_TRUE(Texts(eng::LogLevel::Error).empty());
    EXPECT_TRUE(Texts(eng::LogLevel::Warning).empty());
}

TEST_F(ParloStoreTest, TextThatIsNoJsonObjectStartsAnEmptyStoreWithOneErrorAndTouchesNothingElse) {
    // In turn: no JSON, JSON cut off in the middle of a key, and two texts that parse but are an
    // array and a number instead of an object.
    const char* texts[] = {"garbage", R"({"contacts":[{"id":"1","mess)", R"([{"id":"1"}])", "7"};
    for (const char* bad : texts) {
        SCOPED_TRACE(bad);
        Cookie::SetPrivate("other", "kept");
        Cookie::SetPrivate(kKey, bad);
        // Cleared just before the load, so the one error counted below comes from this text and
        // not from an earlier round.
        log->clear();
        auto store = ParloLocalData::Load(kKey);
        EXPECT_TRUE(store->contacts.empty());
        const auto errors = Texts(eng::LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("\"parlo\""), std::string::npos) << errors[0];
        EXPECT_EQ(Cookie::GetPrivate(kKey), bad) << "the value waits for the next save";
        EXPECT_EQ(Cookie::GetPrivate("other"), "kept");
    }
    // The next save replaces it.
    Growing(1).Save(kKey);
    EXPECT_EQ(ParloLocalData::Load(kKey)->contacts.size(), 1u);
}

TEST_F(ParloStoreTest, AnEntryThatDoesNotReadIsDroppedAloneWithAWarningNamingItsConversation) {
    // Seven entries fail: four messages of "a" (index as text, option 1.5, listened as text,
    // received as a number), then the conversation with a numeric id, the one without an id, and
    // the one whose messages are an object. A missing optional key is filled in, but a value of
    // the wrong type drops its entry.
    Cookie::SetPrivate(kKey, R"({"contacts":[
        {"id":"a","messages":[{"id":"e","index":"x"},{"id":"e","index":1},{"id":"e","index":2,"option":1.5},
                              {"id":"e","index":3,"listened":"yes"},{"id":"e","index":4,"received":1},
                              {"id":"e","index":5,"reply":true}]},
        {"id":7,"messages":[]},
        {"messages":[]},
        {"id":"b","messages":{"id":"e"}},
        {"id":"c","messages":[{"id":"f","index":9}]}]})");
    auto store = ParloLocalData::Load(kKey);
    ASSERT_EQ(store->contacts.size(), 2u);
    EXPECT_EQ(store->contacts[0]->id, "a");
    EXPECT_EQ(store->contacts[1]->id, "c");
    std::vector<int> kept;
    for (const auto& m : store->contacts[0]->contents) kept.push_back(m->index);
    EXPECT_EQ(kept, (std::vector<int>{1, 5}));
    EXPECT_TRUE(store->contacts[0]->contents[1]->reply);
    const auto warnings = Texts(eng::LogLevel::Warning);
    EXPECT_EQ(warnings.size(), 7u);
    int namingA = 0;
    // The comparison gives a bool that adds 0 or 1, so this counts the warnings that name "a", one
    // for each of its four dropped messages.
    for (const auto& w : warnings) namingA += w.find("conversation \"a\"") != std::string::npos;
    EXPECT_EQ(namingA, 4);
    EXPECT_TRUE(Texts(eng::LogLevel::Error).empty());
}

// A child saves ever larger stores and is killed at a random moment after its
// first save completed; the store read after it is exactly one of those it
// saved, never the empty one it started from.
TEST_F(ParloStoreTest, AKilledSaveLeavesThePreviousStoreOrTheNewOne) {
    constexpr int kLargest = 300;
    std::vector<std::string> saved;
    // saved[n] is the text of Growing(n), with the empty store at 0, so the list covers the sizes
    // 1 to 300 that the child writes.
    for (int n = 0; n <= kLargest; ++n) saved.push_back(Growing(n).ToText());
    std::mt19937 random(std::random_device{}());
    // The child's count of completed saves, shared across the fork: on a busy
    // disk the first one may take longer than any fixed wait.
    void* shared = mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(shared, MAP_FAILED);
    // The mapping is released by the destructor because a failing ASSERT returns from the middle
    // of the test.
    const std::unique_ptr<void, void (*)(void*)> unmap(shared, [](void* p) { munmap(p, sizeof(std::atomic<int>)); });
    auto* completed = new (shared) std::atomic<int>(0);
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        // Reset before the fork; otherwise the count of the previous round would pass for this
        // child's first save.
        completed->store(0);
        pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            // After 300 comes 300 % 300 + 1 = 1, so the child never saves the empty store. The
            // loop has no exit, which keeps the child from running on into the parent's checks.
            for (int n = 1;; n = n % kLargest + 1) {
                Growing(n).Save(kKey);
                completed->fetch_add(1);
            }
        }
        int status = 0;
        bool ended = false;
        while (completed->load() == 0 && !ended) {
            // WNOHANG makes this a poll: it returns the child's pid only once the child has ended,
            // so a child that dies early stops the wait instead of hanging the test.
            ended = waitpid(child, &status, WNOHANG) == child;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        ASSERT_FALSE(ended) << "the child ended before its first save";
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 60000)(random)));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        // Waiting for the child to be gone ensures that no write of its is still running when the
        // parent reads the store.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        log->clear();
        // The child's saves did not change the parent's memory, so the parent has to open the
        // cookies again to see them.
        Restart();
        const std::string text = ParloLocalData::Load(kKey)->ToText();
        // Each conversation has one message, so the cut to five at load removes nothing and the
        // text can be compared whole.
        EXPECT_NE(std::find(saved.begin(), saved.end(), text), saved.end()) << text.substr(0, 200);
        EXPECT_TRUE(Texts(eng::LogLevel::Error).empty());
        // The search above would also accept saved[0], so the empty store has to be ruled out
        // separately.
        EXPECT_NE(text, saved[0]) << "a save had completed before the kill";
    }
}

}  // namespace
