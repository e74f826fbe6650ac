/*
 * Connects five step dialogs of the flow editor to the steps they edit. OnInit binds a dialog's
 * template and hooks up handlers that write straight into the held step, while Fill carries values
 * the other way, from the step into the controls. No old value is kept here, so a caller that
 * wants to discard changes has to pass in a copy. The pass book and mission dialogs also hold the
 * lists behind their controls, and a row index has meaning only against the list loaded at that
 * time.
 */
#include "tools/editor/FeatureStepDialogs.h"

#include <algorithm>

#include "engine/error.h"
#include "engine/log.h"
#include "fmt/format.h"
#include "framework/HotBehaviour.h"
#include "framework/Modules.h"
#include "player/ResourceModule.h"
#include "tilemap/TilemapModule.h"
#include "tools/editor/EditTileMapUIView.h"
#include "ui/core/UIUtils.h"
#include "ui/lists/UIGrid.h"

namespace {

// The pass books' resource type.
constexpr int kFeatureStepCarnetType = 20;
// The caption of the pass book list and the entry past a mission's last step.
constexpr int kFeatureStepCarnetCaption = 469;
constexpr int kFeatureStepMissionDone = 466;

template <class M>
std::shared_ptr<M> FeatureStepModule() {
    // Only a missing module becomes null; another exception from the lookup passes through.
    // Callers test the result and go on with an empty list.
    try {
        return Modules::Get<M>();
    } catch (const eng::KeyNotFoundError&) {
        return nullptr;
    }
}

// The index is padded to four digits and counts from zero, so index 3 with text "abc" gives
// "0003:abc".
std::string FeatureStepEntry(size_t index, const std::string& text) { return fmt::format("{0:04}:{1}", index, text); }

}  // namespace

// ---------------------------------------------------------------- museum

void MuseumNodeDialog::RegisterMembers(eng::rt::ClassBuilder<MuseumNodeDialog>&) {
    // Position 0 matches ShowNodeDialog, which puts the step first in its arguments.
    UIParamAttribute::Mark(0, &MuseumNodeDialog::node, "node");
}

void MuseumNodeDialog::OnInit() {
    wrapper = MakeEditorDialogWrapper<UIWrapper::UIWrapper_MuseumNodeDialog>(*this);
    if (!wrapper) return;
    TextField<MuseumNodeDialog>(wrapper->InputField_id.get(), [](MuseumNodeDialog& d, const std::string& text) { d.node->id = text; });
    // The dropdown position is stored as the operation itself, so reordering MuseumNode::tips
    // would change the meaning of steps already saved.
    FixedList<MuseumNodeDialog>(wrapper->Dropdown_operation.get(), MuseumNode::tips,
                                [](MuseumNodeDialog& d, int index) { d.node->operation = index; });
    InitFrame(true);
}

void MuseumNodeDialog::Fill() {
    // Read before the text field is filled, so the dropdown shows the value held on entry even if
    // setting the text runs a handler.
    const int operation = node->operation;
    ShowText(wrapper->InputField_id.get(), node->id);
    ShowIndex(wrapper->Dropdown_operation.get(), operation);
}

// ---------------------------------------------------------------- pass book

void CarnetNodeDialog::RegisterMembers(eng::rt::ClassBuilder<CarnetNodeDialog>&) {
    UIParamAttribute::Mark(0, &CarnetNodeDialog::node, "node");
}

// Type 20 with id 7 gives "20,7,1". Fill finds the current book by comparing this exact text, so a
// change of format would stop stored books from matching.
std::string CarnetNodeDialog::BookText(const ResourceInfo& info) { return fmt::format("{0},{1},1", info.type, info.id); }

void CarnetNodeDialog::OnInit() {
    wrapper = MakeEditorDialogWrapper<UIWrapper::UIWrapper_SwitchNodeDialog>(*this);
    if (!wrapper) return;
    if (wrapper->Text_toggleValue) wrapper->Text_toggleValue->text = HotBehaviour::LANG(kFeatureStepCarnetCaption);
    // infos and the dropdown options are built in the same order, and the handler below uses the
    // dropdown index to look up infos. Without the resource module both stay empty.
    infos.clear();
    if (auto resources = FeatureStepModule<ResourceModule>())
        infos = resources->FindAll([](const ResourceInfo& info) { return info.type == kFeatureStepCarnetType; });
    std::vector<std::string> options;
    for (const auto& info : infos) {
        const auto* reward = dynamic_cast<const RewardInfo*>(info.get());
        // An entry that is not a RewardInfo still adds an empty caption; skipping it would shift
        // the later options against infos.
        options.push_back(reward ? reward->desc : std::string());
    }
    FixedList<CarnetNodeDialog>(wrapper->Dropdown_toggleValue.get(), options, [](CarnetNodeDialog& d, int index) {
        if (index >= static_cast<int>(d.infos.size())) return;
        d.node->book = BookText(*d.infos[static_cast<size_t>(index)]);
    });
    InitFrame();
}

void CarnetNodeDialog::Fill() {
    // A step without a book is given "20,1,1" before the search, even when there are no books to
    // list.
    if (node->book.empty()) node->book = fmt::format("{0},1,1", kFeatureStepCarnetType);
    const auto found = std::find_if(infos.begin(), infos.end(), [&](const auto& info) { return BookText(*info) == node->book; });
    if (infos.empty()) return;
    // With no match, row 0 goes to ShowIndex together with false, which sets this fallback apart
    // from a real hit on row 0. A stored "20,7,2" ends up here too, because BookText ends in 1 for
    // every book.
    const bool held = found != infos.end();
    ShowIndex(wrapper->Dropdown_toggleValue.get(), held ? static_cast<int>(found - infos.begin()) : 0, held);
}

// ---------------------------------------------------------------- mission progress

void MissionProgressNodeDialog::RegisterMembers(eng::rt::ClassBuilder<MissionProgressNodeDialog>&) {
    UIParamAttribute::Mark(0, &MissionProgressNodeDialog::node, "node");
}

void MissionProgressNodeDialog::OnInit() {
    wrapper = MakeEditorDialogWrapper<UIWrapper::UIWrapper_MissionProgressNodeDialog>(*this);
    if (!wrapper) return;
    if (UIGrid* grid = wrapper->missions.get()) {
        grid->itemRenderer.AddListener(Guard<MissionProgressNodeDialog>([](MissionProgressNodeDialog& d, int index, UIBase* item) {
            if (item && index >= 0 && index < static_cast<int>(d.missions.size()))
                item->set_title(d.missions[static_cast<size_t>(index)]->key);
        }));
        grid->onClick.AddListener(Guard<MissionProgressNodeDialog>([](MissionProgressNodeDialog& d, int index, UIBase*) {
            if (index < 0 || index >= static_cast<int>(d.missions.size())) return;
            // Progress counts within one mission, so choosing a mission starts again at its first
            // entry instead of keeping the old number.
            d.ShowProgressInfo(index, 0);
            d.SetDirty();
        }));
    }
    if (UIGrid* grid = wrapper->progresses.get()) {
        grid->itemRenderer.AddListener(Guard<MissionProgressNodeDialog>([](MissionProgressNodeDialog& d, int index, UIBase* item) {
            if (item && index >= 0 && index < static_cast<int>(d.contents.size()))
                item->set_title(FeatureStepEntry(static_cast<size_t>(index), d.contents[static_cast<size_t>(index)]));
        }));
        grid->onClick.AddListener(Guard<MissionProgressNodeDialog>([](MissionProgressNodeDialog& d, int index, UIBase*) {
            if (index < 0 || index >= static_cast<int>(d.contents.size())) return;
            // The row index is the progress. In a mission with three steps, rows 0 to 2 are the
            // steps and row 3 stores 3, the entry past the last one.
            d.node->progress = index;
            d.SetDirty();
        }));
    }
    if (EditMap::Button* open = wrapper->missionBtn.get())
        open->onClick().add_listener(Guard<MissionProgressNodeDialog>([](MissionProgressNodeDialog& d) {
            auto& editor = EditTileMapUIView::EditMissionDialog();
            if (!editor) {
                eng::log::warning("MissionProgressNodeDialog: the mission editor is not made");
                return;
            }
            // Taken from the step at the time of the click, so the mission editor opens on the
            // choice made here, applied or not.
            const eng::rt::Args args{d.node->id, d.node->progress};
            UIUtils::Show(editor, &args);
        }));
    InitFrame();
}

void MissionProgressNodeDialog::Fill() {
    // Both lists are reloaded at each fill. They are replaced before the grid counts change
    // because the renderers read from them.
    missions.clear();
    if (auto module = FeatureStepModule<TilemapModule>())
        if (module->missions()) missions = module->missions()->GetAllMission();
    contents.clear();
    if (UIGrid* grid = wrapper->missions.get()) grid->set_Count(static_cast<int>(missions.size()));
    // No mission on the map: nothing to choose, and the step keeps what it holds.
    if (missions.empty()) {
        if (UIGrid* grid = wrapper->progresses.get()) grid->set_Count(0);
        return;
    }
    // A key that no mission carries falls back to the first mission, and ShowProgressInfo then
    // stores that mission's key in the step.
    const auto found = std::find_if(missions.begin(), missions.end(), [&](const auto& m) { return m->key == node->id; });
    const int index = found == missions.end() ? 0 : static_cast<int>(found - missions.begin());
    if (UIGrid* grid = wrapper->missions.get()) grid->SetSelectedIndex(index);
    ShowProgressInfo(index, node->progress);
}

void MissionProgressNodeDialog::ShowProgressInfo(int index, int progress) {
    // The method is public and can be called before the dialog is bound, hence the checks on the
    // step here and on the wrapper below.
    if (!node || index < 0 || index >= static_cast<int>(missions.size())) return;
    const MissionItem& mission = *missions[static_cast<size_t>(index)];
    node->id = mission.key;
    contents.clear();
    for (const MissionContent& content : mission.contents) {
        // One entry is added per step whatever LanguageDesc returns, which keeps row i in line
        // with step i.
        std::string text;
        LanguageDesc(content.title, text);
        contents.push_back(text);
    }
    contents.push_back(HotBehaviour::LANG(kFeatureStepMissionDone));
    if (UIGrid* grid = wrapper ? wrapper->progresses.get() : nullptr) {
        grid->set_Count(static_cast<int>(contents.size()));
        grid->SetSelectedIndex(progress);
    }
    // Stored after the grid is updated, so the step ends with the requested progress even if
    // selecting a row runs a handler.
    node->progress = progress;
}

// ---------------------------------------------------------------- unlock and hand-in

void UnlockFunctionNodeDialog::RegisterMembers(eng::rt::ClassBuilder<UnlockFunctionNodeDialog>&) {
    UIParamAttribute::Mark(0, &UnlockFunctionNodeDialog::node, "node");
}

void UnlockFunctionNodeDialog::OnInit() {
    wrapper = MakeEditorDialogWrapper<UIWrapper::UIWrapper_UnlockFunctionNodeDialog>(*this);
    if (!wrapper) return;
    // The handler receives the row's id and not its position, so the stored value does not depend
    // on the order of the table.
    TableList<UnlockFunctionNodeDialog>(wrapper->Dropdown_id.get(), "t_function_unlock_config", "function_title",
                                        [](UnlockFunctionNodeDialog& d, const std::string& id) { d.node->functionId = id; });
    InitFrame();
}

void UnlockFunctionNodeDialog::Fill() { ShowId(wrapper->Dropdown_id.get(), node->functionId); }

void SubmitNodeDialog::RegisterMembers(eng::rt::ClassBuilder<SubmitNodeDialog>&) {
    UIParamAttribute::Mark(0, &SubmitNodeDialog::node, "node");
}

void SubmitNodeDialog::OnInit() {
    wrapper = MakeEditorDialogWrapper<UIWrapper::UIWrapper_SubmitNodeDialog>(*this);
    if (!wrapper) return;
    TextField<SubmitNodeDialog>(wrapper->InputField_title.get(), [](SubmitNodeDialog& d, const std::string& text) { d.node->title = text; });
    // The text is stored as typed; this dialog neither parses nor checks it.
    TextField<SubmitNodeDialog>(wrapper->InputField_resources.get(),
                                [](SubmitNodeDialog& d, const std::string& text) { d.node->resources = text; });
    InitFrame();
}

void SubmitNodeDialog::Fill() {
    const std::string resources = node->resources;
    ShowText(wrapper->InputField_title.get(), node->title);
    ShowText(wrapper->InputField_resources.get(), resources);
}

// ShowNodeDialog finds a dialog by class name in the registry, so this has to run before a step is
// opened. A class left out would only produce the "is not built" warning.
void RegisterFeatureStepDialogClasses() {
    eng::rt::register_class<MuseumNodeDialog>();
    eng::rt::register_class<CarnetNodeDialog>();
    eng::rt::register_class<MissionProgressNodeDialog>();
    eng::rt::register_class<UnlockFunctionNodeDialog>();
    eng::rt::register_class<SubmitNodeDialog>();
}
