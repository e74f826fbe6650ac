#pragma once
// The one template every row of the built-in flow table is built by.
#include <memory>
#include <string>

#include "flow/core/Flow.h"
#include "flow/table/FlowRow.h"
#include "flow/table/FlowVariableTest.h"

// What a built flow's test condition calls: its row's variable test, or
// always true for an `always` row (then `test` is none).
struct FlowRowTest {
    std::shared_ptr<const FlowVariableTest> test;
    const FlowWhen* when = nullptr;
    bool operator()() const { return !test || (*test)(); }
};

// A new flow from `row`: look, trigger, ui and flags; the variables through
// FlowManager::GetValue (the test's in first-appearance order, then the one
// looked up, then those set, once per name); the domain, toggle and test
// conditions in that order; the steps through the FlowExtensions builders,
// with texts resolved now. A flow that cannot be built throws. The flow's
// test points into `row`, which must outlive it (the table's rows live as
// long as the process).
std::shared_ptr<Flow> make_flow(const FlowRow& row);

// A row's text as its flow shows it: the language text, formatted with its
// arguments (a text that cannot be formatted is logged and shown as it is).
std::string ResolveFlowText(const FlowText& text, const FlowRow& row);

// The navigation command of a view class a Forward names.
const char* FlowForwardCommand(const std::string& viewClass);
