/*
 * Registers the flow steps, the conditions and the flow manager with the engine's runtime, mostly
 * by calling one function per family; the group node, the custom node and the manager are
 * registered directly.
 */
#include "flow/FlowClasses.h"

#include "engine/reflect.h"
#include "flow/FlowConditions.h"
#include "flow/core/Flow.h"
#include "flow/core/FlowManager.h"
#include "flow/steps/ChoiceNodes.h"
#include "flow/steps/CollectionSteps.h"
#include "flow/steps/DomainSteps.h"
#include "flow/steps/OtherNode.h"
#include "flow/steps/RewardSteps.h"
#include "flow/steps/StorySteps.h"
#include "flow/steps/ValueSteps.h"

void RegisterFlowClasses() {
    RegisterDecidingStepClasses();
    eng::rt::register_class<GroupNode>();
    eng::rt::register_class<CustomNode>();
    // This call also registers CustomCondition, ahead of the other condition kinds.
    RegisterFlowConditionClasses();
    RegisterStoryStepClasses();
    RegisterDomainStepClasses();
    RegisterValueStepClasses();
    RegisterRewardStepClasses();
    RegisterCollectionStepClasses();
    RegisterOtherStepClasses();
    eng::rt::register_class<FlowManager>();
}
