/*
 * Shows the live scene objects as rows of a tree and edits the chosen one in an inspector.
 * UpdatePanel makes a row for each root, and a row clones itself for the children when it is
 * unfolded, so the tree is a snapshot taken at that time. Selecting a row passes its object to
 * ZRDebugPanel with two callbacks, one to redraw the row after an edit and one to end its bold
 * name when another object is chosen. The inspector fills its fields without raising change
 * events, and its listeners, added once by Initialize, write edits to the object and then report
 * them through Modified.
 */
#include "tools/dev/ZRDebugHierarchy.h"

#include <fmt/format.h>

#include "engine/csnum.h"
#include "engine/layers.h"
#include "engine/log.h"
#include "engine/object_marks.h"
#include "engine/scene_list.h"
#include "engine/ui/layout_group.h"
#include "tools/dev/ZRDebugPanel.h"

// ---------------------------------------------------------------- control

std::vector<eng::SceneObject*> ZRDebugHierarchyControl::RootObjects() {
    // Inactive roots are added from the active scene alone and come after the others, so the order
    // of rows can differ from the order in the scene.
    std::vector<eng::SceneObject*> roots = eng::scene_list::active_roots();
    eng::Scene& active = eng::Scenes::active();
    if (active.is_loaded())
        for (const auto& r : active.roots())
            if (eng::SceneObject* o = r.get(); o && !o->active_self()) roots.push_back(o);
    return roots;
}

void ZRDebugHierarchyControl::UpdatePanel(eng::SceneObject& container) {
    auto panel = _panel.lock();
    if (!panel || !panel->hierarchyTemplate) return;
    // Appends to whatever rows the container already holds. Roots have no parent row and so get no
    // indent.
    for (eng::SceneObject* obj : RootObjects()) {
        eng::Ref<eng::SceneObject> row = eng::instantiate(*panel->hierarchyTemplate, &container.transform());
        row->require<ZRDebugHierarchyItem>().InitWithObject(*obj, nullptr);
    }
}

// ---------------------------------------------------------------- rows

namespace {
eng::Transform* ZRDebugHierarchyChild(eng::Transform& parent, const char* name) { return parent.find(name); }

// Rows came or went: the container's layout places them again.
void ZRDebugHierarchyRelayout(eng::Transform* container) {
    if (!container) return;
    if (auto* group = container->owner().get<eng::LayoutGroup>()) group->set_dirty();
}
}  // namespace

// Finds the row's parts by child name: "Foldout", and beneath it "Text" and "ObjectName". A part
// that is missing leaves its reference empty, and the steps that use it are skipped.
void ZRDebugHierarchyItem::InitWithObject(eng::SceneObject& obj, ZRDebugHierarchyItem* parent) {
    _obj = eng::Ref<eng::SceneObject>(&obj);
    if (eng::Transform* foldout = ZRDebugHierarchyChild(transform(), "Foldout")) {
        _foldout = eng::Ref<eng::SceneObject>(&foldout->owner());
        _foldoutButton = eng::Ref<eng::Button>(foldout->owner().get<eng::Button>());
        if (eng::Transform* arrow = ZRDebugHierarchyChild(*foldout, "Text"))
            _foldoutText = eng::Ref<eng::Text>(arrow->owner().get<eng::Text>());
        if (eng::Transform* name = ZRDebugHierarchyChild(*foldout, "ObjectName")) {
            _objName = eng::Ref<eng::Text>(name->owner().get<eng::Text>());
            _objNameButton = eng::Ref<eng::Button>(name->owner().get<eng::Button>());
        }
    }
    if (_foldoutButton) _foldoutButton->on_click.add_listener([this] { OnClickFoldout(); });
    if (_objNameButton) _objNameButton->on_click.add_listener([this] { OnSelect(); });
    // A child row is cloned from its parent's row, whose name may be bold at that moment. Clearing
    // the flag before Refresh gives the new row a plain name.
    _bold = false;
    Refresh();
    if (_foldoutText) {
        // Decided when the row is made; OnFoldout counts the children again before it relies on
        // them.
        const bool hasChildren = obj.transform().child_count() > 0;
        _foldoutText->owner().set_active(hasChildren);
        if (hasChildren) _foldoutText->set_text(kFoldinText);
    }
    if (parent) {
        _indent = parent->_indent + 1;
        if (_foldout) {
            eng::Transform& t = _foldout->transform();
            // The clone already carries its parent's shift, so one more offset is enough: a row at
            // depth 2 ends up two offsets from the root rows.
            t.set_position(t.position() + kIndentOffset);
        }
    }
    // A clone takes over the active state and scale of what it was made from, so both are set
    // here.
    owner().set_active(true);
    transform().set_local_scale(eng::Vec3::one());
}

void ZRDebugHierarchyItem::ShowName(bool bold) {
    // Stored before the check, so that a later Refresh repeats the same style.
    _bold = bold;
    if (!_objName || !_obj) return;
    // Bold through the text's own markup, so the name itself stays as it is.
    _objName->rich_text = bold;
    _objName->set_text(bold ? "<b>" + _obj->name() + "</b>" : _obj->name());
}

void ZRDebugHierarchyItem::Refresh() {
    if (!_objName || !_obj) return;
    // Keeps the present style: a selected row stays bold when its object is renamed.
    ShowName(_bold);
    // Black or grey follows the object's own flag only. A child that is switched on under an
    // inactive parent is still black.
    _objName->color = _obj->active_self() ? eng::Color{0, 0, 0, 1} : eng::Color{0.5f, 0.5f, 0.5f, 1};
}

void ZRDebugHierarchyItem::OnClickFoldout() {
    if (_isFoldout)
        OnFoldin();
    else
        OnFoldout();
}

void ZRDebugHierarchyItem::OnFoldout() {
    if (!_obj) return;
    const int count = _obj->transform().child_count();
    // The children may have gone since the row was made. The arrow is then hidden and the row
    // stays folded.
    if (count == 0) {
        if (_foldoutText) _foldoutText->owner().set_active(false);
        return;
    }
    // Rows of every depth are siblings in one container; only their order and indent show the
    // tree.
    eng::Transform* container = transform().parent();
    const int at = transform().sibling_index();
    // The children as they are now; the rows made below may not change them.
    std::vector<eng::Ref<eng::SceneObject>> children;
    for (int i = 0; i < count; ++i) children.emplace_back(&_obj->transform().child(i).owner());
    for (size_t i = 0; i < children.size(); ++i) {
        if (!children[i]) continue;
        eng::Ref<eng::SceneObject> row = eng::instantiate(owner(), container);
        // Places the children straight after this row, in their own order: for a row at index 3,
        // two children go to 4 and 5.
        row->transform().set_sibling_index(at + 1 + static_cast<int>(i));
        row->require<ZRDebugHierarchyItem>().InitWithObject(*children[i], this);
        _childrenItem.push_back(row);
    }
    // Needed once after the loop, when all new rows are in place.
    ZRDebugHierarchyRelayout(container);
    if (_foldoutText) _foldoutText->set_text(kFoldoutText);
    _isFoldout = true;
}

void ZRDebugHierarchyItem::OnFoldin() {
    // Destroyed immediately rather than later, so the layout below no longer counts these rows. A
    // row that is already gone is skipped.
    for (auto& row : _childrenItem)
        if (row) eng::destroy_now(*row);
    // The next unfolding builds new rows from the children the object has then.
    _childrenItem.clear();
    ZRDebugHierarchyRelayout(transform().parent());
    if (_foldoutText) _foldoutText->set_text(kFoldinText);
    _isFoldout = false;
}

void ZRDebugHierarchyItem::OnSelect() {
    ShowName(true);
    // The callbacks can run after this row was folded away, so they hold a reference they can test
    // instead of the bare pointer.
    eng::Ref<ZRDebugHierarchyItem> self(this);
    eng::Ref<eng::SceneObject> shown = _obj;
    ZRDebugPanel::ShowInspector(
        _obj.get(),
        [self](eng::SceneObject*) {
            if (self) self->Refresh();
        },
        [self, shown](eng::SceneObject* next) {
            // Choosing the same object again keeps the name bold; any other target, null included,
            // makes it plain.
            if (next != shown.get() && self && self->_objName) self->ShowName(false);
        });
}

// ---------------------------------------------------------------- inspector

void ZRDebugInspectorPanel::RegisterMembers(eng::rt::ClassBuilder<ZRDebugInspectorPanel>& c) {
    c.field("closeButton", &ZRDebugInspectorPanel::closeButton);
    c.field("activeToggle", &ZRDebugInspectorPanel::activeToggle);
    c.field("nameInputFiled", &ZRDebugInspectorPanel::nameInputFiled);
    c.field("staticToggle", &ZRDebugInspectorPanel::staticToggle);
    c.field("tagDropdown", &ZRDebugInspectorPanel::tagDropdown);
    c.field("layerDropdown", &ZRDebugInspectorPanel::layerDropdown);
    c.field("posXInputFiled", &ZRDebugInspectorPanel::posXInputFiled);
    c.field("posYInputFiled", &ZRDebugInspectorPanel::posYInputFiled);
    c.field("posZInputFiled", &ZRDebugInspectorPanel::posZInputFiled);
    c.field("rotationXInputFiled", &ZRDebugInspectorPanel::rotationXInputFiled);
    c.field("rotationYInputFiled", &ZRDebugInspectorPanel::rotationYInputFiled);
    c.field("rotationZInputFiled", &ZRDebugInspectorPanel::rotationZInputFiled);
    c.field("scaleXInputFiled", &ZRDebugInspectorPanel::scaleXInputFiled);
    c.field("scaleYInputFiled", &ZRDebugInspectorPanel::scaleYInputFiled);
    c.field("scaleZInputFiled", &ZRDebugInspectorPanel::scaleZInputFiled);
    c.field("tags", &ZRDebugInspectorPanel::tags);
    c.field("layers", &ZRDebugInspectorPanel::layers);
}

namespace {
// "{}" gives the shortest text that reads back as the same float, so 0.1f shows as 0.1. Axes the
// user did not touch therefore survive being read back in OnGroupEdited.
std::string ZRDebugInspectorNumber(float v) { return fmt::format("{}", v); }

void ZRDebugInspectorShow(const eng::Ref<eng::InputField>& field, float v) {
    if (field) field->set_text_without_notify(ZRDebugInspectorNumber(v));
}

// The field's number; unreadable text gives the current value, shown again.
float ZRDebugInspectorRead(const eng::Ref<eng::InputField>& field, float current) {
    // With no field for an axis, its current value passes through unchanged.
    if (!field) return current;
    const std::string& text = field->text();
    if (!text.empty()) {
        try {
            // A failed parse throws and, like empty text, falls through to the restore below: with
            // 2.5 current, "abc" returns 2.5 and the field shows 2.5 again.
            return eng::cs::parse_float(text);
        } catch (const std::exception&) {
        }
    }
    field->set_text_without_notify(ZRDebugInspectorNumber(current));
    return current;
}

// The first option with this text wins. When none matches, the dropdown keeps its previous choice.
void ZRDebugInspectorSelect(const eng::Ref<eng::Dropdown>& dropdown, const std::string& text) {
    if (!dropdown) return;
    for (size_t i = 0; i < dropdown->options.size(); ++i)
        if (dropdown->options[i].text == text) {
            dropdown->set_value_without_notify(static_cast<int>(i));
            return;
        }
}
}  // namespace

void ZRDebugInspectorPanel::Initialize() {
    // A second run would add every listener twice and apply each edit twice.
    if (_initialized) return;
    _initialized = true;
    if (closeButton) closeButton->on_click.add_listener([this] { gameObject->set_active(false); });
    if (activeToggle) activeToggle->on_value_changed.add_listener([this](bool on) { OnActiveChanged(on); });
    if (nameInputFiled)
        nameInputFiled->on_end_edit.add_listener([this](const std::string& text) { OnNameEdited(text); });
    if (tagDropdown) {
        tagDropdown->clear_options();
        // Filled in the order of tags, because OnTagChanged uses the option's index to look up the
        // name there.
        tagDropdown->add_options(tags);
        tagDropdown->on_value_changed.add_listener([this](int i) { OnTagChanged(i); });
    }
    if (layerDropdown) {
        layerDropdown->clear_options();
        layerDropdown->add_options(layers);
        layerDropdown->on_value_changed.add_listener([this](int i) { OnLayerChanged(i); });
    }
    // Pairs each axis field with its group, as an edit to one axis rewrites the whole vector.
    // Pointers are stored so that the loop can skip empty references.
    const std::pair<Group, eng::Ref<eng::InputField>*> fields[] = {
        {Group::Position, &posXInputFiled},      {Group::Position, &posYInputFiled},
        {Group::Position, &posZInputFiled},      {Group::Rotation, &rotationXInputFiled},
        {Group::Rotation, &rotationYInputFiled}, {Group::Rotation, &rotationZInputFiled},
        {Group::Scale, &scaleXInputFiled},       {Group::Scale, &scaleYInputFiled},
        {Group::Scale, &scaleZInputFiled},
    };
    for (const auto& [group, field] : fields)
        if (*field) (*field)->on_end_edit.add_listener([this, g = group](const std::string&) { OnGroupEdited(g); });
}

void ZRDebugInspectorPanel::RefreshWithObject(eng::SceneObject* obj) {
    // Runs before _obj changes and also for a null target, so the row shown until now can drop its
    // bold name.
    if (onWillChangeTarget) onWillChangeTarget(obj);
    _obj = eng::Ref<eng::SceneObject>(obj);
    // With no target the fields keep their last text, but edits have no effect because each
    // handler checks _obj.
    if (!obj) return;
    // Marks the fill as not made by the user: the active, tag and layer handlers return while this
    // is set. It backs up the calls that already suppress notification.
    _manualyRefresh = true;
    if (activeToggle) activeToggle->set_is_on_without_notify(obj->active_self());
    if (nameInputFiled) nameInputFiled->set_text_without_notify(obj->name());
    // Display only: Initialize adds no listener to this toggle.
    if (staticToggle) staticToggle->set_is_on_without_notify(eng::is_static(*obj));
    ZRDebugInspectorSelect(tagDropdown, obj->tag());
    ZRDebugInspectorSelect(layerDropdown, eng::layers::layer_to_name(obj->layer()));
    // Scale is read as the local value, unlike position and rotation. OnGroupEdited has to use the
    // same accessors, or an edit would write numbers of another space.
    const eng::Transform& t = obj->transform();
    const eng::Vec3 p = t.position();
    const eng::Vec3 r = eng::euler_of(t.rotation());
    const eng::Vec3 s = t.local_scale();
    ZRDebugInspectorShow(posXInputFiled, p.x);
    ZRDebugInspectorShow(posYInputFiled, p.y);
    ZRDebugInspectorShow(posZInputFiled, p.z);
    ZRDebugInspectorShow(rotationXInputFiled, r.x);
    ZRDebugInspectorShow(rotationYInputFiled, r.y);
    ZRDebugInspectorShow(rotationZInputFiled, r.z);
    ZRDebugInspectorShow(scaleXInputFiled, s.x);
    ZRDebugInspectorShow(scaleYInputFiled, s.y);
    ZRDebugInspectorShow(scaleZInputFiled, s.z);
    _manualyRefresh = false;
}

void ZRDebugInspectorPanel::Modified() {
    // Called after the object has been changed, so the listener reads the new state.
    if (onModified) onModified(_obj.get());
}

void ZRDebugInspectorPanel::OnActiveChanged(bool on) {
    if (_manualyRefresh || !_obj) return;
    _obj->set_active(on);
    Modified();
}

void ZRDebugInspectorPanel::OnNameEdited(const std::string& text) {
    if (!_obj) return;
    // An empty name is refused: the old one is shown again and nothing is reported as modified.
    if (text.empty()) {
        if (nameInputFiled) nameInputFiled->set_text_without_notify(_obj->name());
        return;
    }
    _obj->set_name(text);
    Modified();
}

void ZRDebugInspectorPanel::OnTagChanged(int index) {
    // Checked against tags, the list that supplied the options.
    if (_manualyRefresh || !_obj || index < 0 || index >= static_cast<int>(tags.size())) return;
    // The engine refuses a tag its list lacks; the object keeps its own.
    if (!eng::tags::set_checked(*_obj, tags[static_cast<size_t>(index)])) return;
    Modified();
}

void ZRDebugInspectorPanel::OnLayerChanged(int index) {
    // Unlike a tag, the index itself is taken as the layer number, so layers has to list the names
    // in number order without gaps.
    if (_manualyRefresh || !_obj || index < 0 || index >= eng::layers::kCount) return;
    _obj->set_layer(index);
    Modified();
}

void ZRDebugInspectorPanel::OnGroupEdited(Group group) {
    if (!_obj) return;
    eng::Transform& t = _obj->transform();
    switch (group) {
        case Group::Position: {
            // The current position is the fallback for each axis. From (1, 2, 3), typing 5 for Y
            // gives (1, 5, 3); X and Z also come from their shown text, not from the live object.
            const eng::Vec3 p = t.position();
            t.set_position({ZRDebugInspectorRead(posXInputFiled, p.x), ZRDebugInspectorRead(posYInputFiled, p.y),
                            ZRDebugInspectorRead(posZInputFiled, p.z)});
            break;
        }
        case Group::Rotation: {
            const eng::Vec3 r = eng::euler_of(t.rotation());
            // The angles become a quaternion, so reading them back later may give a different
            // triple for the same rotation.
            t.set_rotation(eng::quat_from_euler({ZRDebugInspectorRead(rotationXInputFiled, r.x),
                                                 ZRDebugInspectorRead(rotationYInputFiled, r.y),
                                                 ZRDebugInspectorRead(rotationZInputFiled, r.z)}));
            break;
        }
        case Group::Scale: {
            const eng::Vec3 s = t.local_scale();
            t.set_local_scale({ZRDebugInspectorRead(scaleXInputFiled, s.x), ZRDebugInspectorRead(scaleYInputFiled, s.y),
                               ZRDebugInspectorRead(scaleZInputFiled, s.z)});
            break;
        }
    }
    // Reported after every finished edit, even when unreadable text left the values as they were.
    Modified();
}
