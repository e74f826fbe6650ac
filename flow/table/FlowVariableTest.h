#pragma once
// The variable test of one built flow: its row's When expression over the
// flow variables it reads. The variables are held (they stay alive after the
// manager's list is cleared) and their live values are read at every call;
// a call allocates nothing and changes nothing.
#include <memory>
#include <vector>

#include "flow/core/FlowVariables.h"
#include "flow/table/FlowRow.h"

class FlowVariableTest {
public:
    // `variables` in the When cell's first-appearance order, one per slot;
    // `when` outlives the test (rows are immutable).
    FlowVariableTest(const FlowWhen& when, std::vector<std::shared_ptr<Variable>> variables);

    bool operator()() const;
    const std::vector<std::shared_ptr<Variable>>& variables() const { return variables_; }

private:
    bool Holds(const FlowExpr& expr) const;

    const FlowExpr* expr_;
    std::vector<std::shared_ptr<Variable>> variables_;
};
