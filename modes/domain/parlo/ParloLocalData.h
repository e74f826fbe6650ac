#pragma once
// The messenger's local store: per character one conversation of the last
// messages the server reported, with what only the client knows (the picked
// answer, an opened voice). It is held by the messenger dialog, loaded from
// the per-player cookie when the dialog is made and saved as one text.
#include <memory>
#include <string>
#include <vector>

#include "engine/json.h"
#include "engine/reflect.h"
#include "framework/ZRJsonUtils.h"

class DomainModule;
struct ParloContentData;

// One message: an (event, index) position the server reported.
struct ParloContentLocalData : IZRJsonReader, IZRJsonWriter {
    std::string id;
    int index = 0;
    // The player answered it, with `option` (0 the first answer, 1 the second).
    bool reply = false;
    int option = 0;
    // The voice message was opened.
    bool listened = false;
    // From the server: the reward has been received.
    bool received = false;

    // Takes id, index and received; the client's own fields stay.
    void BindValue(const ParloContentData& content);
    void Reply(int picked);

    // Missing keys read as "", 0 and false; a value of the wrong kind throws.
    void Read(const eng::Json& reader) override;
    // Keys in the stored order: "id", "index", "reply", "option", "listened", "received".
    eng::Json Write() const override;
};

// One conversation, oldest message first.
struct ParloContactLocalData : IZRJsonReader, IZRJsonWriter {
    std::string id;
    std::vector<std::shared_ptr<ParloContentLocalData>> contents;

    void BindValue(const std::string& characterId) { id = characterId; }
    // A message that does not read is dropped with a warning naming the
    // conversation; the others load.
    void Read(const eng::Json& reader) override;
    eng::Json Write() const override;
};

// The whole store; conversations in display order (0 is the top tab).
struct ParloLocalData : IZRJsonReader, IZRJsonWriter {
    // The messages a conversation keeps at load.
    static constexpr size_t kKeptMessages = 5;

    std::vector<std::shared_ptr<ParloContactLocalData>> contacts;
    // The open conversation; not stored.
    int onPage = 0;

    // A conversation without a text "id" or without a "messages" list is
    // dropped with a warning; the others load, each cut to its last messages.
    void Read(const eng::Json& reader) override;
    eng::Json Write() const override;
    // The stored text.
    std::string ToText() const;

    // The store under the per-player cookie `key`. A missing or empty value is
    // an empty store; text that is no JSON object is an empty store with one
    // error naming the key, and the value is left until the next save.
    static std::shared_ptr<ParloLocalData> Load(const std::string& key);
    // The whole store as one value of `key`, built complete before it is written.
    void Save(const std::string& key) const;

    // Merges one server record: into the conversation of the event's
    // character (made at the end when new), refreshing the message of the
    // same position when the conversation holds one, else appending one. An
    // event without a row is ignored. Returns the conversation, or null when
    // ignored.
    std::shared_ptr<ParloContactLocalData> UpdateContentData(const ParloContentData& content,
                                                            const DomainModule& module);
};

// Rows bind them across the views' argument lists.
template <>
struct eng::rt::BoxedName<ParloContentLocalData> {
    static std::string full_name() { return "ParloContentLocalData"; }
};
template <>
struct eng::rt::BoxedName<ParloContactLocalData> {
    static std::string full_name() { return "ParloContactLocalData"; }
};
template <>
struct eng::rt::BoxedName<ParloLocalData> {
    static std::string full_name() { return "ParloLocalData"; }
};
