#pragma once
// The developer battle-test switches, all on by default. Stand-in: the static
// switches only, until the developer tools issue builds the dialog that sets them.
struct BattleTestDialog {
    static inline bool EnableCamera = true;
    static inline bool EnableBloodBarAndTips = true;
    static inline bool EnableActiveSkill = true;
    static inline bool EnablePassiveSkill = true;
    static inline bool EnableCorpAI = true;
    // AI and movement of every unit that is not a pawn.
    static inline bool EnableHeroAI = true;
    static inline bool EnableHeroMove = true;
    static inline bool EnablePawnAI = true;
    static inline bool EnablePawnMove = true;
    static inline bool EnablePawnCtrlUpdate = true;
    static inline bool EnablePawnModelUpdate = true;
    static inline bool EnablePawnViewUpdate = true;
    static inline bool EnablePawnSkillUpdate = true;
    // Pawns driven at all.
    static inline bool EnablePawnUpdate = true;
};
