/*
 * Keeps the shared list of enabled buttons: enabling adds a button once, while disabling and
 * destroying both remove it, so a repeated call changes nothing and a destroyed button is not left
 * listed.
 */
#include "engine/ui/Button.h"

#include <algorithm>

namespace Veldane::Engine {

std::vector<Button*>& Button::Enabled() {
    static std::vector<Button*> buttons;
    return buttons;
}

void Button::OnEnable() {
    auto& all = Enabled();
    if (std::find(all.begin(), all.end(), this) == all.end()) all.push_back(this);
}

void Button::OnDisable() {
    Selectable::OnDisable();
    Unregister();
}

void Button::OnDestroy() {
    Unregister();
}

void Button::Unregister() {
    auto& all = Enabled();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

}  // namespace Veldane::Engine
