#pragma once

namespace Veldane::Core {

// The player's drawing choices, kept in the profile as 0/1 ("reduced_motion", "reduced_flashes",
// "large_text", "high_contrast") and applied to Engine::Accessibility.
class AccessibilitySettings {
public:
    enum class Option { ReducedMotion, ReducedFlashes, LargeText, HighContrast };
    static constexpr Option ALL[] = {Option::ReducedMotion, Option::ReducedFlashes, Option::LargeText,
                                     Option::HighContrast};

    static const char* Key(Option option);
    static bool IsOn(Option option);  // as stored
    // Flips the stored choice, saves it and draws with it from the next frame on.
    static void Toggle(Option option);
    // Draws with the stored choices (at start and whenever the profile is attached).
    static void Apply();
};

}  // namespace Veldane::Core
