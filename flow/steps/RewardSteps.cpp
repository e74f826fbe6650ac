/*
 * Two steps that deal with the server in opposite ways. The reward step queues an entry on its
 * runner and counts as done at once; the answer comes back later through CallBack, which has to
 * release the runner by calling `done`. The submit step stays RUNNING through a chain of dialog,
 * request, fly-in and sparkle, where each link either ends it with FAIL or leads to the next.
 * Callbacks carry a StepRun token and check it before they change the step's status, since an
 * answer can come after the run is over.
 */
#include "flow/steps/RewardSteps.h"

#include "engine/log.h"
#include "flow/core/FlowBaseItem.h"
#include "flow/steps/StepRunner.h"
#include "flow/FlowDialogs.h"
#include "flow/steps/BranchMarkers.h"
#include "flow/steps/ResourceFlyIn.h"
#include "flow/core/commands.h"
#include "flow/core/keys.h"
#include "framework/HotBehaviour.h"
#include "framework/LogicUtils.h"
#include "framework/ZRUtils.h"
#include "net/RpcClient.h"
#include "player/AwardData.h"
#include "player/AwardReceiveDialog.h"
#include "player/HeadBannerCtrl.h"
#include "player/ResourceSystem.h"
#include "presentation/audio/AudioManager.h"
#include "tilemap/TileGrid.h"
#include "tilemap/TileUnitItem.h"
#include "ui/Dialogs.h"
#include "ui/alerts/AlertManager.h"
#include "ui/core/UIUtils.h"

std::string RewardNode::Command = flow_keys::kReward;
std::string SubmitNode::Command = flow_keys::kSubmit;

void RewardNode::RegisterMembers(eng::rt::ClassBuilder<RewardNode>& c) { c.static_field("Command", &RewardNode::Command); }
void SubmitNode::RegisterMembers(eng::rt::ClassBuilder<SubmitNode>& c) { c.static_field("Command", &SubmitNode::Command); }

void RegisterRewardStepClasses() {
    eng::rt::register_class<RewardNode>();
    eng::rt::register_class<SubmitNode>();
}

// ---------------------------------------------------------------- reward

RewardNode::RewardNode() : uuid(ZRUtils::UUID()) {}

// Asks the weakly held runner on each call, so the result is null before OnStart, once the runner
// is gone, or when it has no unit.
TileUnitItem* RewardNode::unit() const {
    FlowBaseItem* runner = AliveRunner(item_);
    return runner ? runner->unit() : nullptr;
}

void RewardNode::Read(const eng::Json& reader) {
    ReadBase(reader);
    // Without a stored uuid the one made in the constructor stays.
    uuid = LogicUtils::TryGetString(reader, "uuid", uuid);
    // The number is cast unchecked: a value other than 0 or 1 is kept, is written back by Write,
    // and ends in the warning at the bottom of CallBack.
    type = static_cast<RewardType>(LogicUtils::TryGetInt(reader, "type", 0));
    rewards = LogicUtils::TryGetString(reader, "rewards", "");
}

eng::Json RewardNode::Write() const {
    eng::Json j = WriteBase();
    j["uuid"] = uuid;
    j["type"] = static_cast<int32_t>(type);
    j["rewards"] = rewards;
    return j;
}

void RewardNode::OnStart(IStepRunner* item) {
    // Set before anything else, so the step does not wait for the answer, and a runner of another
    // type ends it without a reward.
    status = EStatus::SUCCESS;
    auto* runner = dynamic_cast<FlowBaseItem*>(item);
    if (!runner) return;
    item_ = WeakRunner(runner);
    TileUnitItem* view = runner->unit();
    const std::string uid = view ? view->uid() : std::string();
    const std::string tileUid = view && view->data() ? view->data()->uid : std::string();
    eng::Json entry = {{"rewards", rewards}, {"uid", uid},   {"flow", runner->index()},
                       {"index", item->current()}, {"code", code}, {"tileUid", tileUid}};
    // A retry's answer may come after the step is gone; the flag is released all the same.
    runner->AddReward(std::move(entry), [this, alive = life_.Token()](const eng::Json& rst, std::function<void()> done) {
        // `this` is touched only once the token proves current; the other way needs nothing but
        // `done`.
        if (StepRun::Current(alive)) CallBack(rst, done);
        else if (done) done();
    });
}

// Hands back `cb` on each way out: at once for a pickup, an unknown type or a missing dialog, and
// on the dialog's close for a normal reward. The wrapper lets `cb` be empty.
void RewardNode::CallBack(const eng::Json& rst, const std::function<void()>& cb) {
    auto done = [cb] {
        if (cb) cb();
    };
    const eng::Json empty = eng::Json::object();
    // The checks come first so the key is looked up only in an object that has it. `empty` is a
    // named local because `gain` may refer to it until the method ends.
    const eng::Json& gain = rst.is_object() && rst.contains("gainRes") ? rst["gainRes"] : empty;
    if (!rst.is_object() || !rst.contains("gainRes")) eng::log::error("获得奖励: the answer has no \"gainRes\"");
    ResourceResultPtr result = ResourceSystem::DeserializeResourceByNetRst(gain, false);
    switch (type) {
        case RewardType::Pickup: {
            AudioManager::PlayClip(kPickupSound);
            TileUnitItem* view = unit();
            eng::SceneObject* sprite = view ? view->sprite() : nullptr;
            // Without a unit or a sprite the icons start from the zero vector.
            const eng::Vec3 from = sprite ? sprite->transform().position() : eng::Vec3{};
            if (auto banner = HeadBannerCtrl::inst(); banner && !IsNone(banner)) {
                banner->PlayMultiGetResAnimFlyForResRst(from, gain);
                banner->PlayMultiResChangeAnimForResRst(from, gain);
            }
            done();
            return;
        }
        case RewardType::Normal: {
            AwardData::List awards = AwardData::Parse(result, "addResource");
            auto awardDialog = AwardReceiveDialog::Show(HotBehaviour::LANG(kTitleText), awards, false);
            if (!awardDialog) {
                // Nothing to wait for: the runner must still close down.
                done();
                return;
            }
            awardDialog->closeFinishedCb.AddListener(HotBaseDialog::Callbacks::Handler(done));
            return;
        }
    }
    eng::log::warning("获得奖励: reward type " + std::to_string(static_cast<int32_t>(type)) + " shows nothing");
    done();
}

// ---------------------------------------------------------------- submission

SubmitNode::SubmitNode() : success(branch_markers::Make("提交成功", 1, 0)), fail(branch_markers::Make("提交失败", 0, 0)) {}

void SubmitNode::Read(const eng::Json& reader) {
    ReadBase(reader);
    title = LogicUtils::TryGetString(reader, "title", "");
    resources = LogicUtils::TryGetString(reader, "resources", "");
}

eng::Json SubmitNode::Write() const {
    eng::Json j = WriteBase();
    j["title"] = title;
    j["resources"] = resources;
    return j;
}

// Keeps the two branch markers in step with this node: both get its level, and both are added at
// its index, or taken out when the node is not in the flow.
void SubmitNode::UpdateGroup(Flow& flow) {
    success->level = level;
    fail->level = level;
    const int s = branch_markers::IndexOf(flow, this);
    if (s < 0) {
        flow.RemoveGroup(success);
        flow.RemoveGroup(fail);
        return;
    }
    flow.AddGroup(success, s);
    flow.AddGroup(fail, s);
}

void SubmitNode::OnStart(IStepRunner* item) {
    // Renewed before the token is taken below, so the dialog's answer is tied to this start and
    // not to an earlier one.
    run_.Renew();
    auto* runner = dynamic_cast<FlowBaseItem*>(item);
    item_ = WeakRunner(runner);
    flow_ = item ? item->flow() : nullptr;
    // Kept from the start, so the request names the index this step began at even if the runner
    // has moved on.
    current_ = item ? item->current() : 0;
    records_ = ResRecord::GetRecordsByStr(resources).value_or(std::vector<ResRecord>{});
    const auto token = run_.Token();
    if (!ShowSubmitResourceDialog(records_, resources, [this, token](bool ok) { Confirmed(ok, token); }))
        status = EStatus::FAIL;
}

void SubmitNode::Confirmed(bool ok, std::weak_ptr<char> token) {
    namespace submit = flow_commands::flow_submit_node;
    if (!StepRun::Current(token) || status != EStatus::RUNNING) return;
    if (!ok) {
        code = 0;
        // With the title A, a refusal selects the group A_否 and an answered hand-in A_是.
        if (flow_) flow_->group = title + "_否";
        status = EStatus::FAIL;
        return;
    }
    code = 1;
    FlowBaseItem* runner = AliveRunner(item_);
    RpcClient* rpc = RpcClient::inst();
    if (!runner || !rpc) {
        eng::log::error("提交: no runner or no server connection");
        status = EStatus::FAIL;
        return;
    }
    TileUnitItem* view = runner->unit();
    eng::Json args = {{submit::kSubres, resources},
                      {submit::kUid, view ? view->uid() : std::string()},
                      {submit::kFlow, runner->index()},
                      {submit::kIndex, current_},
                      {submit::kCode, 1}};
    rpc->RpcWait(
        submit::kCommand, args, ZRCallBackobject([this, token](const eng::Json& answer) {
            if (!StepRun::Current(token) || status != EStatus::RUNNING) return;
            const eng::Json empty = eng::Json::object();
            AwardData::Parse(answer.is_object() && answer.contains(submit::kSubrewards) ? answer[submit::kSubrewards] : empty,
                             "subResource");
            // Set on the answer and not on the confirmation, so a failed request leaves the group
            // as it was.
            if (flow_) flow_->group = title + "_是";
            FlowBaseItem* self = AliveRunner(item_);
            if (!self) {
                status = EStatus::FAIL;
                return;
            }
            // The only way to SUCCESS for this step: the icons have landed and the sparkle has
            // called back.
            PlayEffect(*self, records_, [this, token] {
                AlertManager::HideLoading(uuid);
                if (StepRun::Current(token) && status == EStatus::RUNNING) status = EStatus::SUCCESS;
            });
        }),
        ZRCallBackString([this, token](const std::string& error) {
            eng::log::error(error);
            // The server took nothing: the flow must not hang on the step.
            if (StepRun::Current(token) && status == EStatus::RUNNING) status = EStatus::FAIL;
        }));
}

void SubmitNode::PlayEffect(FlowBaseItem& unit, const std::vector<ResRecord>& records, std::function<void()> callBack) {
    // Opened before the coroutine starts, so the id is in place when the callback runs; closing
    // the mask is left to that callback. With two records the last icon lands after about 1.1 s.
    uuid = AlertManager::ShowLoading();
    unit.StartCoroutine(resource_fly_in::Play(WeakRunner(&unit), records, {resource_fly_in::StartPoint::BagButton, {}},
                                              std::move(callBack)));
}

bool ShowSubmitResourceDialog(const std::vector<ResRecord>& records, const std::string& resources,
                              std::function<void(bool)> callback) {
    std::shared_ptr<SubmitResourceDialog> submitDialog = Dialogs::SubmitResourceDialog();
    if (!submitDialog || IsNone(submitDialog)) {
        eng::log::error("SubmitResourceDialog is not made");
        // `callback` is not called on this way out, so the caller has to end its own wait.
        return false;
    }
    // Wraps a value together with its runtime type, because the dialog's arguments travel as
    // untyped Any values.
    auto box = [](auto value) {
        using T = decltype(value);
        return eng::rt::Any::boxed(std::make_shared<T>(std::move(value)), eng::rt::type_of<T>());
    };
    std::vector<eng::rt::Any> rows;
    for (const ResRecord& r : records) rows.push_back(box(r));
    const eng::rt::Args args{eng::rt::Any::list(eng::rt::type_of<std::vector<ResRecord>>(), std::move(rows)),
                             eng::rt::Any(resources), box(ZRCallBackBool(std::move(callback)))};
    UIUtils::ShowModal2(submitDialog, &args);
    return true;
}
