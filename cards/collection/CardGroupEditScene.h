#pragma once
// The deck edit scene, in its least form until the scene itself comes: the
// card views of the collection call it, and it notes those calls
// (framework/CallRecord.h).
class CardInfoCtrl;

class CardGroupEditScene {
public:
    CardGroupEditScene() = delete;

    // How long a card slides to its cell.
    static constexpr float MOVE_DURATION = 0.4f;

    // Writes the slots into the deck model; noted as "CardGroupEditScene.ModifyCardGroup".
    static void ModifyCardGroup();

    // Opens the card detail view of the card shown by `cardInfo`; noted as
    // "CardGroupEditScene.DoClickCardInGroupEditScene" with the card's pcid.
    static void DoClickCardInGroupEditScene(CardInfoCtrl& cardInfo);
};
