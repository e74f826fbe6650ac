/*
 * Evaluates a row's condition against the live values of its flow variables. The constructor pairs
 * the expression with the variables and checks them once, so that the calls, which walk the
 * expression recursively, can index and dereference without checking.
 */
#include "flow/table/FlowVariableTest.h"

#include <cstdint>

#include "engine/error.h"

FlowVariableTest::FlowVariableTest(const FlowWhen& when, std::vector<std::shared_ptr<Variable>> variables)
    : expr_(&when.expr), variables_(std::move(variables)) {
    // The checks read variables_ because the parameter has already been moved from.
    if (variables_.size() != when.variables.size())
        throw eng::ArgumentError("a variable test needs one variable per name of its expression");
    for (const auto& v : variables_)
        if (!v) throw eng::ArgumentNullError("a variable test's variable is none");
}

bool FlowVariableTest::operator()() const { return Holds(*expr_); }

bool FlowVariableTest::Holds(const FlowExpr& expr) const {
    for (const FlowExpr::Term& term : expr.terms) {
        bool holds;
        if (term.sub) {
            holds = Holds(*term.sub);
        } else {
            const int32_t v = variables_[static_cast<size_t>(term.slot)]->value;
            switch (term.op) {
            case FlowCompare::Eq: holds = v == term.value; break;
            case FlowCompare::Lt: holds = v < term.value; break;
            case FlowCompare::Gt: holds = v > term.value; break;
            case FlowCompare::Le: holds = v <= term.value; break;
            case FlowCompare::Ge: holds = v >= term.value; break;
            default: holds = false;
            }
        }
        // Left to right: the first term that decides ends the evaluation.
        if (expr.any && holds) return true;
        if (!expr.any && !holds) return false;
    }
    // No term decided: every "and" term held, or no "or" term did. An empty expression is
    // therefore true for "and" and false for "or".
    return !expr.any;
}
