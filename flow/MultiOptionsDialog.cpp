#include "flow/MultiOptionsDialog.h"

#include "engine/error.h"

namespace {
MultiOptionsDialog::Display& Installed() {
    static MultiOptionsDialog::Display display;
    return display;
}
}  // namespace

void MultiOptionsDialog::SetDisplay(Display display) { Installed() = std::move(display); }

MultiOptionsDialog* MultiOptionsDialog::ShowDialog(std::string head, std::string name, std::string desc,
                                                   ZRCallBackInt callBack, bool _activeBlank,
                                                   std::vector<OptionData> options) {
    if (!Installed()) throw eng::NotImplementedError("MultiOptionsDialog has no dialog display");
    return Installed()(Request{std::move(head), std::move(name), std::move(desc), std::move(callBack), _activeBlank,
                               std::move(options)});
}
