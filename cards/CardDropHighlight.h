#pragma once
// The look a card's model takes while a deck card is dragged over it: a heap
// card marks it dangerous, a deck slot's card selects it green; no look for
// any other drag source flag (the caller warns) or without a drag source.
#include <optional>

#include "cards/CardEnums.h"
#include "engine/scene.h"
#include "presentation/render/ModelEffects.h"
#include "ui/events/ZRDragCtrl.h"

struct CardDropHighlight {
    bool fromDragSource = false;
    int flag = 0;
    std::optional<RenderType> look;

    static CardDropHighlight Of(const eng::SceneObject* dragGO) {
        CardDropHighlight drop;
        const ZRDragCtrl* source = dragGO ? dragGO->get<ZRDragCtrl>() : nullptr;
        if (!source) return drop;
        drop.fromDragSource = true;
        drop.flag = source->flag;
        switch (static_cast<CardGroupAreaFlag>(source->flag)) {
            case CardGroupAreaFlag::HeapCard: drop.look = RenderType::DANGEROUS; break;
            case CardGroupAreaFlag::CorpsCard: drop.look = RenderType::SELECT_GREEN; break;
            default: break;
        }
        return drop;
    }
};
