#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

#include "engine/Device.h"
#include "engine/Input.h"
#include "engine/World.h"
#include "engine/sdl/Window.h"

using namespace Veldane::Engine;

namespace {

// Every input event the world sees, frame by frame.
struct Recorder : Component {
    std::vector<InputEvent> seen;
    std::vector<bool> confirmHeld;  // frame by frame
    void Update() override {
        for (const InputEvent& e : world().input().events()) seen.push_back(e);
        confirmHeld.push_back(world().input().keyHeld(NavKey::Confirm));
    }
};

// Runs the window for `frames` frames, calling each of `at` on its frame (before the frame's
// events are read, so what it pushes reaches the next frame).
class WindowInput : public ::testing::Test {
protected:
    void SetUp() override { recorder = &world.CreateObject("recorder").AddComponent<Recorder>(); }

    void Run(int frames) {
        options.width = 360;
        options.height = 640;
        options.frames = frames;
        options.renderer = "software";
        options.preloadSprites = Sdl::WindowOptions::Preload::None;
        int frame = 0;
        options.onFrame = [this, &frame](World&) {
            if (auto it = at.find(frame); it != at.end()) it->second();
            ++frame;
        };
        ASSERT_EQ(Sdl::RunWindow(world, options), 0);
    }

    std::vector<NavKey> Keys() const {
        std::vector<NavKey> keys;
        for (const InputEvent& e : recorder->seen)
            if (e.type == InputEventType::Key) keys.push_back(e.key);
        return keys;
    }
    int Count(InputEventType type) const {
        int n = 0;
        for (const InputEvent& e : recorder->seen) n += e.type == type ? 1 : 0;
        return n;
    }

    World world;
    Recorder* recorder = nullptr;
    Sdl::WindowOptions options;
    std::map<int, std::function<void()>> at;
};

void PushKey(SDL_Keycode sym, Uint16 mod = KMOD_NONE, bool repeat = false, bool up = false) {
    SDL_Event e{};
    e.type = up ? SDL_KEYUP : SDL_KEYDOWN;
    e.key.state = up ? SDL_RELEASED : SDL_PRESSED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
}

void PushWindowEvent(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    SDL_PushEvent(&e);
}

// The keyboard as the window hears it: arrows, Space and both Enters, Tab either way, Escape
// as the back key; held arrows repeat, a held Enter or Escape does not, other keys say nothing.
TEST_F(WindowInput, KeysBecomeTheGamesNavigationKeys) {
    at[2] = [] {
        for (SDL_Keycode k :
             {SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT, SDLK_SPACE, SDLK_RETURN, SDLK_KP_ENTER})
            PushKey(k);
        PushKey(SDLK_TAB);
        PushKey(SDLK_TAB, KMOD_LSHIFT);
        PushKey(SDLK_RIGHT, KMOD_NONE, true);
        PushKey(SDLK_RETURN, KMOD_NONE, true);
        PushKey(SDLK_ESCAPE);
        PushKey(SDLK_ESCAPE, KMOD_NONE, true);
        PushKey(SDLK_a);
    };
    Run(5);
    const std::vector<NavKey> want = {NavKey::Up,       NavKey::Down,    NavKey::Left,    NavKey::Right,
                                      NavKey::Confirm,  NavKey::Confirm, NavKey::Confirm, NavKey::Next,
                                      NavKey::Previous, NavKey::Right};
    EXPECT_EQ(Keys(), want);
    EXPECT_EQ(Count(InputEventType::Back), 1);
}

// Space held down stays held through its repeats until it is let go; Enter held when the window
// loses the keyboard is let go then, as its release goes elsewhere.
TEST_F(WindowInput, AHeldKeyStaysHeldUntilLetGoOrTheWindowLosesTheKeyboard) {
    at[2] = [] { PushKey(SDLK_SPACE); };
    at[3] = [] { PushKey(SDLK_SPACE, KMOD_NONE, true); };
    at[4] = [] { PushKey(SDLK_SPACE, KMOD_NONE, true); };
    at[5] = [] { PushKey(SDLK_SPACE, KMOD_NONE, false, true); };
    at[7] = [] { PushKey(SDLK_RETURN); };
    at[9] = [] { PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST); };
    at[10] = [] { PushKey(SDLK_RETURN, KMOD_NONE, false, true); };
    Run(12);
    // Each push reaches the frame after it.
    const std::vector<bool> want = {false, false, false, true, true, true, false, false,
                                    true,  true,  false, false};
    EXPECT_EQ(recorder->confirmHeld, want);
    EXPECT_EQ(Keys(), (std::vector<NavKey>{NavKey::Confirm, NavKey::Confirm}));  // one press each
    EXPECT_EQ(Count(InputEventType::KeyUp), 2);
}

// F11 goes full screen and back, telling the profile each time (and once more at the end); it
// is no key the game hears. Minimising and losing the keyboard are one FocusLost until the
// window is back.
TEST_F(WindowInput, F11TogglesFullScreenAndLeavingTheWindowIsOneFocusLoss) {
    std::vector<bool> fullscreen;
    options.onGeometryChanged = [&](const WindowGeometry& g) { fullscreen.push_back(g.fullscreen); };
    at[2] = [] { PushKey(SDLK_F11); };
    at[4] = [] {
        PushKey(SDLK_F11);
        PushKey(SDLK_F11, KMOD_NONE, true);  // a held F11 toggles once
    };
    at[6] = [] {
        PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
        PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    };
    at[8] = [] { PushWindowEvent(SDL_WINDOWEVENT_RESTORED); };
    Run(11);
    EXPECT_EQ(fullscreen, (std::vector<bool>{true, false, false}));
    EXPECT_TRUE(Keys().empty());
    EXPECT_EQ(Count(InputEventType::FocusLost), 1);
    EXPECT_EQ(Count(InputEventType::FocusGained), 1);
}

// A game controller plugged in while the game runs: its cross, stick and buttons play as the
// keys do, and the game's vibrations become its rumble until it is unplugged.
TEST_F(WindowInput, AGamepadPlaysLikeTheKeyboardAndRumblesForVibrations) {
    struct Pad {
        int index = -1;
        SDL_Joystick* joystick = nullptr;
        std::vector<Uint16> rumbles;
    } pad;
    bool vibratorWithPad = false, vibratorAfter = true;
    auto press = [&pad](SDL_GameControllerButton b) {
        SDL_JoystickSetVirtualButton(pad.joystick, b, SDL_PRESSED);
    };
    auto release = [&pad](SDL_GameControllerButton b) {
        SDL_JoystickSetVirtualButton(pad.joystick, b, SDL_RELEASED);
    };
    // The offscreen window never has the keyboard, and SDL drops pad input for a window without it.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    at[1] = [&pad] {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "test pad";
        desc.userdata = &pad;
        desc.Rumble = [](void* data, Uint16 low, Uint16) {
            static_cast<Pad*>(data)->rumbles.push_back(low);
            return 0;
        };
        pad.index = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(pad.index, 0) << SDL_GetError();
        pad.joystick = SDL_JoystickOpen(pad.index);
        ASSERT_NE(pad.joystick, nullptr) << SDL_GetError();
    };
    // One press a frame, so their order shows.
    at[3] = [&] { press(SDL_CONTROLLER_BUTTON_DPAD_UP); };
    at[4] = [&] { press(SDL_CONTROLLER_BUTTON_A); };
    at[5] = [&] { press(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER); };
    at[6] = [&] { press(SDL_CONTROLLER_BUTTON_LEFTSHOULDER); };
    at[7] = [&] {
        for (auto b : {SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_A,
                       SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, SDL_CONTROLLER_BUTTON_LEFTSHOULDER})
            release(b);
        press(SDL_CONTROLLER_BUTTON_B);
    };
    // The stick: pushed right counts once however long it is held, and again only after it
    // came back near the middle; pushed up is Up.
    at[8] = [&] { SDL_JoystickSetVirtualAxis(pad.joystick, SDL_CONTROLLER_AXIS_LEFTX, 30000); };
    at[9] = [&] { SDL_JoystickSetVirtualAxis(pad.joystick, SDL_CONTROLLER_AXIS_LEFTX, 12000); };
    at[10] = [&] { SDL_JoystickSetVirtualAxis(pad.joystick, SDL_CONTROLLER_AXIS_LEFTX, 0); };
    at[11] = [&] { SDL_JoystickSetVirtualAxis(pad.joystick, SDL_CONTROLLER_AXIS_LEFTX, 30000); };
    at[12] = [&] { SDL_JoystickSetVirtualAxis(pad.joystick, SDL_CONTROLLER_AXIS_LEFTY, -30000); };
    at[13] = [&] {
        vibratorWithPad = Device::Current().HasVibrator();
        Device::Current().Vibrate(30);
    };
    at[14] = [&pad] {
        SDL_JoystickClose(pad.joystick);
        SDL_JoystickDetachVirtual(pad.index);
    };
    at[16] = [&] { vibratorAfter = Device::Current().HasVibrator(); };
    Run(18);
    SDL_ResetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
    const std::vector<NavKey> want = {NavKey::Up,    NavKey::Confirm, NavKey::Next, NavKey::Previous,
                                      NavKey::Right, NavKey::Right,   NavKey::Up};
    EXPECT_EQ(Keys(), want);
    EXPECT_EQ(Count(InputEventType::Back), 1);
    EXPECT_TRUE(vibratorWithPad);
    ASSERT_FALSE(pad.rumbles.empty());
    EXPECT_GT(pad.rumbles.front(), 0);
    EXPECT_FALSE(vibratorAfter);
}

}  // namespace
