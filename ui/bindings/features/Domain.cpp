/*
 * Gives the field tables for the hero item, a script that binds itself in OnCreate, and for the
 * selected slot, a plain object filled by BindValue. The slot stores a handle to the hero item
 * script on its child, which has its own table.
 */
#include "ui/bindings/features/Domain.h"

namespace UIWrapper {

using HeroItem = UIWrapper_DomainHeroItem;
using Selected = UIWrapper_DomainHeroSelectedItem;

std::shared_ptr<HeroItem> HeroItem::CreateWrapper() { return CreateComponent<HeroItem>(); }
void HeroItem::OnCreate() { BindScript(*this); }
const Fields<HeroItem>& HeroItem::BindingFields() {
    // Six entries but four lookups: NotBound leaves take null, so Bind skips GO_icon and icon
    // before searching, and the template may lack both children.
    static const Fields<HeroItem> table{{
        ComponentAt(&HeroItem::Text_name, "Text_name", "Text_name"),
        ComponentAt(&HeroItem::Text_rate, "Text_rate", "Text_rate"),
        GameObjectAt(&HeroItem::GO_selected, "GO_selected", "GO_selected"),
        NotBound<HeroItem>("GO_icon"),
        ScriptAt(&HeroItem::CardSmallCard, "CardSmallCard", "CardSmallCard"),
        NotBound<HeroItem>("icon"),
    }};
    return table;
}

const Fields<Selected>& Selected::BindingFields() {
    // Text_tips and HeroItem are nested, so their paths start with their holder's name.
    static const Fields<Selected> table{{
        GameObjectAt(&Selected::GO_bg, "GO_bg", "GO_bg"),
        GameObjectAt(&Selected::GO_lock, "GO_lock", "GO_lock"),
        ComponentAt(&Selected::Text_tips, "Text_tips", "GO_lock/Text_tips"),
        GameObjectAt(&Selected::GO_hero, "GO_hero", "GO_hero"),
        ScriptAt(&Selected::HeroItem, "HeroItem", "GO_hero/HeroItem"),
        ScriptAt(&Selected::ClickArea, "ClickArea", "ClickArea"),
        ScriptAt(&Selected::deselectBtn, "deselectBtn", "deselectBtn"),
    }};
    return table;
}

}  // namespace UIWrapper
