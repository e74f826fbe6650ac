#pragma once
// The messenger's server records and commands. The domain module sends the
// messenger's requests and raises its events with these records, so they sit
// beside it; the messenger's screens and local store are in modes/domain/parlo/.
#include <string>

#include "engine/json.h"
#include "framework/ZRJsonUtils.h"

namespace parlo_commands {
inline constexpr const char* kInitData = "main.logic_parlo.on_parlo_initData";
inline constexpr const char* kTryActiveEvent = "main.logic_parlo.on_parlo_try_active_event";
inline constexpr const char* kAgreeApply = "main.logic_parlo.on_parlo_agree_apply";
inline constexpr const char* kUpdateEventProgress = "main.logic_parlo.on_parlo_update_event_progress";
inline constexpr const char* kGetRewards = "main.logic_parlo.on_parlo_get_rewards";
inline constexpr const char* kRedBot = "main.logic_parlo.on_parlo_red_bot";
// Arguments.
inline constexpr const char* kId = "id";
inline constexpr const char* kOption = "option";
// Reply keys.
inline constexpr const char* kParlo = "parlo";
inline constexpr const char* kContents = "contents";
inline constexpr const char* kContacts = "contacts";
inline constexpr const char* kApplies = "applies";
inline constexpr const char* kSuccess = "success";
inline constexpr const char* kEventList = "eventList";
inline constexpr const char* kContact = "contact";
inline constexpr const char* kRewards = "rewards";
inline constexpr const char* kEvent = "event";
inline constexpr const char* kResp = "resp";
}  // namespace parlo_commands

// The messenger's schedule: once the device clock passes `time` (Unix
// seconds), the dialog asks the server to activate new events.
struct ParloData : IZRJsonReader {
    int time = 0;

    void Read(const eng::Json& reader) override;
};

// The progress of one event (dialogue).
struct ParloContentData : IZRJsonReader, IZRJsonWriter {
    std::string id;
    // The index of the event's current message.
    int index = 0;
    // The current message's reward has been received.
    bool received = false;
    bool active = false;

    void Read(const eng::Json& reader) override;
    eng::Json Write() const override;
};

// One befriended character.
struct ParloContactData : IZRJsonReader, IZRJsonWriter {
    std::string playerId;
    std::string character;

    void Read(const eng::Json& reader) override;
    eng::Json Write() const override;
};
