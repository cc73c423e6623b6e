#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/BaseScene.h"
#include "core/ProtectedSettingsStore.h"
#include "core/SceneAudio.h"
#include "engine/Device.h"
#include "engine/GameObject.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "game/common/profile/PuzzleMatchManager.h"
#include "game/common/profile/SessionRandom.h"
#include "services/GameServices.h"
#include "services/ReminderScheduler.h"

namespace Veldane::Testing {

// Every component of type T at or below `root`, in hierarchy order.
template <class T>
void CollectComponents(Engine::GameObject& root, std::vector<T*>& out) {
    for (const auto& c : root.GetComponents())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (Engine::Transform* child : root.transform().children()) CollectComponents(child->gameObject(), out);
}

// The game as the player meets it, headless: a fresh profile in memory, a recording device,
// recorded sounds, local game services, and the three scenes registered with the world.
class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Screen::ResetSize();
        Core::ProtectedSettingsStore::Attach(store.get());
        previousDevice = Engine::Device::SetCurrent(&device);
        previousAudio = Core::SceneAudio::SetCurrent(&audio);
        previousServices = Core::GameServices::SetCurrent(&services);
        previousReminders = Core::ReminderScheduler::SetCurrent(&reminders);
        device.SetLocalTime({2024, 3, 15, 10, 30, 0, 75});
        Game::Common::SeedSession(1);  // every test deals the same boards
        world = std::make_unique<Engine::World>();
    }
    void TearDown() override {
        world.reset();
        Core::ReminderScheduler::SetCurrent(previousReminders);
        Core::GameServices::SetCurrent(previousServices);
        Core::SceneAudio::SetCurrent(previousAudio);
        Engine::Device::SetCurrent(previousDevice);
        Core::ProtectedSettingsStore::Attach(nullptr);
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world->Step();
    }
    void RunSeconds(float seconds) { Step(static_cast<int>(seconds * 60.0f) + 1); }
    void PressBack() {
        world->input().Queue({Engine::InputEventType::Back, {}});
        Step();
    }
    // Presses and releases over the middle of the element, one frame each.
    void Tap(Engine::GameObject& object) {
        auto* rt = object.GetComponent<Engine::RectTransform>();
        ASSERT_NE(rt, nullptr) << object.name();
        const Engine::RectF r = rt->ScreenRect();
        const Engine::Vec2 at{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
        world->input().Queue({Engine::InputEventType::PointerDown, at});
        Step();
        world->input().Queue({Engine::InputEventType::PointerUp, at});
        Step();
    }
    // Presses at a, moves to b over four frames and releases there, as a finger drags.
    void Drag(Engine::Vec2 a, Engine::Vec2 b) {
        world->input().Queue({Engine::InputEventType::PointerDown, a});
        Step();
        for (int i = 1; i <= 4; ++i) {
            world->input().Queue({Engine::InputEventType::PointerMove, Engine::Vec2::Lerp(a, b, i / 4.0f)});
            Step();
        }
        world->input().Queue({Engine::InputEventType::PointerUp, b});
        Step();
    }
    // A level that brings something new shows its lesson after the goals; tests about what
    // comes after it tap it away as a player would. Whether a lesson was on show to tap.
    bool TapAwayTheLesson() {
        auto* scene = Scene<Core::BaseScene>();
        Core::Popup* top = scene ? scene->TopPopup() : nullptr;
        if (!top || top->isClose || top->popupKey != "GameTutorialPopUp") return false;
        Engine::GameObject* catcher = world->Find("TapToClose");
        if (!catcher) return false;
        Tap(*catcher);
        return true;
    }
    // One frame, or the tap that closes a lesson on show.
    void StepPastTheLesson() {
        if (!TapAwayTheLesson()) Step();
    }
    void RunSecondsPastTheLesson(float seconds) {
        for (int frame = static_cast<int>(seconds * 60.0f) + 1; frame > 0; --frame) StepPastTheLesson();
    }
    template <class T>
    std::vector<T*> All() {
        std::vector<T*> out;
        for (const char* root : {"Canvas", "SceneCanvas"})
            if (Engine::GameObject* o = world->Find(root)) {
                CollectComponents(*o, out);
                break;
            }
        return out;
    }
    template <class T>
    T* Scene() {
        for (const char* name : {"HomeScene", "LevelScene", "GameScene"})
            if (Engine::GameObject* o = world->Find(name))
                if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    std::vector<std::string> OpenPopupKeys() {
        std::vector<std::string> keys;
        if (auto* scene = Scene<Core::BaseScene>())
            for (const auto& p : scene->currentPopups)
                if (p) keys.push_back(p->popupKey);
        return keys;
    }
    Game::Common::PuzzleMatchManager& manager() { return *Game::Common::PuzzleMatchManager::instance; }

    std::unique_ptr<Engine::SettingsStore> store = Engine::SettingsStore::InMemory();
    Engine::RecordingDevice device;
    Core::RecordingSceneAudio audio;
    Core::LocalGameServices services;
    Core::CountingReminderScheduler reminders;
    std::unique_ptr<Engine::World> world;

private:
    Engine::Device* previousDevice = nullptr;
    Core::SceneAudio* previousAudio = nullptr;
    Core::GameServices* previousServices = nullptr;
    Core::ReminderScheduler* previousReminders = nullptr;
};

}  // namespace Veldane::Testing
