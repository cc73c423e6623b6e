#pragma once
#include <SDL.h>

#include <vector>

namespace Veldane::Engine {
class Input;
}

namespace Veldane::Engine::Sdl {

// The connected game controllers: their buttons and left stick as the keyboard's navigation
// keys (cross and stick: arrows, south button: Confirm, east button and Start: Back, shoulders:
// Previous and Next), and their rumble as the device's vibration.
class Gamepads {
public:
    Gamepads();   // opens the controller subsystem (without it there are simply no pads)
    ~Gamepads();  // closes every pad, and the subsystem
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    // True when `e` was a controller event (queued as input where it maps to a key).
    bool Translate(const SDL_Event& e, Input& input);
    bool HasRumble() const;
    void Rumble(int milliseconds, float strength);

private:
    struct Pad {
        SDL_GameController* controller = nullptr;
        SDL_JoystickID id = -1;
        int stickX = 0, stickY = 0;  // -1, 0 or 1: where the left stick was last pushed
    };
    void Open(int deviceIndex);
    void Close(SDL_JoystickID id);
    Pad* Find(SDL_JoystickID id);

    bool subsystem = false;
    std::vector<Pad> pads;
};

}  // namespace Veldane::Engine::Sdl
