#pragma once
// The older dialog base, as far as the view stack calls it: the sweep of the
// dialogs marked to go on a view change. The older dialogs themselves come
// with their own screens; until then the sweep has nothing to destroy.
class HotBaseDialog {
public:
    static void OnChangeView();
};
