/*
 * Reads and flips the stored drawing choices and copies them into the engine's flags. Toggle and
 * Apply both go through IsOn, so the store decides and the flags only mirror it.
 */
#include "core/AccessibilitySettings.h"

#include "core/ProtectedSettingsStore.h"
#include "engine/Accessibility.h"

namespace Veldane::Core {

const char* AccessibilitySettings::Key(Option option) {
    switch (option) {
        case Option::ReducedMotion: return "reduced_motion";
        case Option::ReducedFlashes: return "reduced_flashes";
        case Option::LargeText: return "large_text";
        case Option::HighContrast: return "high_contrast";
    }
    return "reduced_motion";
}

bool AccessibilitySettings::IsOn(Option option) {
    // Anything but a stored 1 counts as off, so Toggle turns a stray 2 into 1.
    return ProtectedSettingsStore::GetInt(Key(option), 0) == 1;
}

void AccessibilitySettings::Toggle(Option option) {
    ProtectedSettingsStore::SetInt(Key(option), IsOn(option) ? 0 : 1);
    ProtectedSettingsStore::Save();
    // Apply reads the store again, so it has to come after SetInt.
    Apply();
}

void AccessibilitySettings::Apply() {
    Engine::Accessibility::reducedMotion = IsOn(Option::ReducedMotion);
    Engine::Accessibility::reducedFlashes = IsOn(Option::ReducedFlashes);
    Engine::Accessibility::largeText = IsOn(Option::LargeText);
    Engine::Accessibility::highContrast = IsOn(Option::HighContrast);
}

}  // namespace Veldane::Core
