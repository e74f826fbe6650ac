#pragma once
// The four chat switches (All, World, System, Private) kept in the player's
// cookie store as four characters, '1' for on. No screen reads them yet.
#include <memory>
#include <string>

class ChannalNotesCookie {
public:
    // The local player's id + "_ChannalNotesCookie", worked out at first use.
    static const std::string& ChannalNotesCookieId();
    static constexpr const char* CookieString = "1111";
};

class ChannalNotes {
public:
    // Made at first use, loading the switches once; loading writes nothing.
    static ChannalNotes& GetInstance();
    // Forgets the instance: the next GetInstance loads again.
    static void Reset();

    // Sets the four switches and stores them.
    void GetChannelStateTOStringForUpdate(bool all, bool world, bool system, bool isPrivate);
    // The switch of a wire name; false for any other name.
    bool GetChannelByName(const std::string& name) const;

    static bool All() { return switches().m_All; }
    static bool World() { return switches().m_World; }
    static bool System() { return switches().m_System; }
    static bool Private() { return switches().m_Private; }

private:
    struct Switches {
        bool m_All = true, m_World = true, m_System = true, m_Private = true;
    };
    static Switches& switches();
    static std::unique_ptr<ChannalNotes>& instance();
    void Load();
};
