// The messenger's stored conversations as any text the device could hold:
// it loads to a store without failing, and what that store saves loads back
// to the same store (a second save writes the same text).
#include "data/Cookie.h"
#include "fuzz/fuzz_support.h"
#include "modes/domain/parlo/ParloLocalData.h"

void zr_fuzz::init() {
    quiet_engine();
    Cookie::InitCookiesPrivate("fuzz-player");
}

void zr_fuzz::seeds(Seeds& out) {
    ParloLocalData store;
    auto contact = std::make_shared<ParloContactLocalData>();
    contact->BindValue("c1");
    for (int i = 0; i < 7; ++i) {
        auto m = std::make_shared<ParloContentLocalData>();
        m->id = "e" + std::to_string(i % 2);
        m->index = i;
        m->reply = i % 3 == 0;
        m->option = i % 2;
        m->listened = i == 4;
        contact->contents.push_back(m);
    }
    store.contacts.push_back(contact);
    out.add("store", std::string_view(store.ToText()));
    out.add("empty", std::string_view(ParloLocalData().ToText()));
    out.add("kinds", std::string_view(R"({"contacts":[{"id":"c2","messages":[{"id":5,"index":"x"},{"id":"a"}]},
        {"messages":[]},{"id":"c3"},7]})"));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Cookie::SetPrivate("ParloFuzz", std::string(zr_fuzz::text(data, size)));
    const std::shared_ptr<ParloLocalData> store = ParloLocalData::Load("ParloFuzz");
    const std::string saved = store->ToText();
    store->Save("ParloFuzzAgain");
    const std::shared_ptr<ParloLocalData> again = ParloLocalData::Load("ParloFuzzAgain");
    if (again->ToText() != saved) zr_fuzz::fail("a saved store loads back to another store");
    return 0;
}
