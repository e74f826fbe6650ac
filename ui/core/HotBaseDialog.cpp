#include "ui/core/HotBaseDialog.h"

void HotBaseDialog::OnChangeView() {}
