#include <gtest/gtest.h>

#include <string>

#include "engine/GameObject.h"
#include "engine/TextMetrics.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "presentation/TextTruncExt.h"

using namespace Veldane;
using Presentation::TextTruncExt;

namespace {

// Every letter 10 pixels wide, whatever the size: widths that are easy to reason about.
class TenPixelLetters final : public Engine::TextMetrics {
public:
    Engine::Vec2 Measure(std::string_view text, int pixelSize, bool, bool) const override {
        return {10.0f * static_cast<float>(Letters(text)), static_cast<float>(pixelSize)};
    }
};

// A label `boxWidth` canvas units wide on a canvas one unit to the pixel, cutting itself.
struct TruncFixture {
    TenPixelLetters metrics;
    const Engine::TextMetrics* previous = Engine::TextMetrics::SetCurrent(&metrics);
    Engine::World world;
    Engine::Text* text = nullptr;
    TextTruncExt* trunc = nullptr;

    explicit TruncFixture(float boxWidth) {
        Engine::Screen::ResetSize();
        Engine::GameObject& canvas = world.CreateObject("Canvas");
        canvas.AddComponent<Engine::Canvas>();
        Engine::GameObject& label = world.CreateObject("Label", &canvas);
        label.AddComponent<Engine::RectTransform>().sizeDelta = {boxWidth, 40.0f};
        text = &label.AddComponent<Engine::Text>();
        trunc = &TextTruncExt::AddTo(*text);
    }
    ~TruncFixture() { Engine::TextMetrics::SetCurrent(previous); }
    std::string Show(const std::string& value) {
        text->text = value;
        world.Step(1.0f / 60.0f);
        return text->text;
    }
};

}  // namespace

TEST(TextTruncExt, EachStepTakesOneVisibleLetterOffAndLeavesShortTextsAlone) {
    const std::pair<const char*, const char*> steps[] = {
        {"Eightlet", "Eightle..."},   // the first cut: all but the last letter, then the ellipsis
        {"Eightle...", "Eightl..."},  // after that one letter at a time
        {"ab...", "a..."},
        {"abcd", "abcd"},  // four letters or fewer stay
        {"a...", "a..."},
        {"Ærøskøbing", "Ærøskøbin..."},  // letters, not bytes
        {"Ærøskøbin...", "Ærøskøbi..."},
    };
    for (const auto& [before, after] : steps) EXPECT_EQ(TextTruncExt::Shortened(before), after) << before;
}

TEST(TextTruncExt, CutsUntilTheTextFitsItsBox) {
    struct Case {
        float box;
        const char* text;
        const char* shown;
    };
    const Case cases[] = {
        {80.0f, "Eightlet", "Eightlet"},  // 80 px in 80: fits as it is
        {79.0f, "Eightlet", "Eigh..."},   // 100, 90, 80 are all too wide: cut to 70
        {60.0f, "Eightlet", "Eig..."},
        {10.0f, "Eightlet", "E..."},  // as short as it gets, even if still too wide
        {20.0f, "abcd", "abcd"},      // too short to cut
        {70.0f, "Wilhelmina Blackwater", "Wilh..."},
    };
    for (const Case& c : cases) {
        TruncFixture f(c.box);
        EXPECT_EQ(f.Show(c.text), c.shown) << c.text << " in " << c.box;
    }
}

TEST(TextTruncExt, JudgesEveryNewTextFromItsFullLengthAndLeavesShrinkingTextsAlone) {
    TruncFixture f(60.0f);
    EXPECT_EQ(f.Show("Captain Flint"), "Cap...");
    EXPECT_EQ(f.Show("Ann"), "Ann");  // a shorter name is shown whole, not cut like the last
    EXPECT_EQ(f.Show("Bartholomew"), "Bar...");
    // A text that shrinks to fit its box is not cut.
    f.text->shrinkToFit = true;
    EXPECT_EQ(f.Show("Bartholomew Roberts"), "Bartholomew Roberts");
}
