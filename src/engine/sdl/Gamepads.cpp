/*
 * Turns SDL game controller events into the engine's navigation input. Translate is the entry
 * point: device events open and close entries in the pad list, while buttons and the left stick
 * queue keys on the Input. Each pad remembers its last stick direction per axis, so a push becomes
 * one key press and not a stream of them. Rumble goes the other way, out to the open pads that
 * support it.
 */
#include "engine/sdl/Gamepads.h"

#include <algorithm>
#include <string>

#include "engine/Input.h"
#include "logging/DebugLog.h"

namespace Veldane::Engine::Sdl {

namespace {

constexpr Sint16 kStickPush = 16000;     // past half way the stick counts as an arrow
constexpr Sint16 kStickRelease = 8000;  // and must come back near the middle before it repeats

void Queue(Input& input, NavKey key) {
    input.Queue({InputEventType::Key, {}, key});
}

// -1, 0 or 1 with some slack, so a stick resting near a threshold does not chatter.
int StickDirection(Sint16 value, int previous) {
    if (value > kStickPush) return 1;
    if (value < -kStickPush) return -1;
    // Between the two thresholds the earlier direction holds: a stick at 17000 gives 1, falling
    // back to 10000 still gives 1, and 7000 gives 0.
    if (previous != 0 && (value > kStickRelease || value < -kStickRelease)) return previous;
    return 0;
}

}  // namespace

Gamepads::Gamepads() {
    // Failure is only logged and the object stays usable with no pads; `subsystem` stays false so
    // that the destructor does not quit what was never started.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Logging::DebugLog::Info(std::string("gamepad: none can be used: ") + SDL_GetError());
        return;
    }
    subsystem = true;
    // Pads already plugged in also arrive as "added" events on the first poll.
}

Gamepads::~Gamepads() {
    // Controllers are closed before the subsystem they belong to is shut down.
    for (Pad& p : pads) SDL_GameControllerClose(p.controller);
    pads.clear();
    if (subsystem) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

Gamepads::Pad* Gamepads::Find(SDL_JoystickID id) {
    for (Pad& p : pads)
        if (p.id == id) return &p;
    return nullptr;
}

// SDL's device index is only good for opening and can shift as pads come and go, so the pad is
// stored under its instance id, which later events carry.
void Gamepads::Open(int deviceIndex) {
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
    // A pad may be announced more than once. SDL counts opens, so closing here gives back just the
    // extra one and the stored handle stays valid.
    if (Find(id)) {
        SDL_GameControllerClose(c);
        return;
    }
    pads.push_back({c, id});
    const char* name = SDL_GameControllerName(c);
    Logging::DebugLog::Info(std::string("gamepad: ") + (name ? name : "a controller") + " connected" +
                            (SDL_GameControllerHasRumble(c) ? ", with rumble" : ""));
}

void Gamepads::Close(SDL_JoystickID id) {
    auto it = std::find_if(pads.begin(), pads.end(), [id](const Pad& p) { return p.id == id; });
    if (it == pads.end()) return;
    SDL_GameControllerClose(it->controller);
    pads.erase(it);
}

// Returns true for every controller event type handled here, even when it queues nothing, and
// false for the rest so the caller can handle them.
bool Gamepads::Translate(const SDL_Event& e, Input& input) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // For an added device `which` is the device index; in the removed and axis events it
            // is the instance id.
            Open(e.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            Close(e.cdevice.which);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
            switch (e.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_DPAD_UP: Queue(input, NavKey::Up); break;
                case SDL_CONTROLLER_BUTTON_DPAD_DOWN: Queue(input, NavKey::Down); break;
                case SDL_CONTROLLER_BUTTON_DPAD_LEFT: Queue(input, NavKey::Left); break;
                case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: Queue(input, NavKey::Right); break;
                case SDL_CONTROLLER_BUTTON_A: Queue(input, NavKey::Confirm); break;
                case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: Queue(input, NavKey::Previous); break;
                case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: Queue(input, NavKey::Next); break;
                case SDL_CONTROLLER_BUTTON_B:
                case SDL_CONTROLLER_BUTTON_START:
                case SDL_CONTROLLER_BUTTON_BACK:
                    input.Queue({InputEventType::Back, {}});
                    break;
                default: break;
            }
            return true;
        case SDL_CONTROLLERAXISMOTION: {
            Pad* pad = Find(e.caxis.which);
            if (!pad) return true;
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
                const int now = StickDirection(e.caxis.value, pad->stickX);
                // A key is queued only when the direction changes to a push, so a held stick gives
                // one arrow. The return to 0 is stored silently, which lets the next push count.
                if (now != pad->stickX && now != 0) Queue(input, now > 0 ? NavKey::Right : NavKey::Left);
                pad->stickX = now;
            } else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
                const int now = StickDirection(e.caxis.value, pad->stickY);
                // SDL's vertical axis grows downwards, so a positive value is Down.
                if (now != pad->stickY && now != 0) Queue(input, now > 0 ? NavKey::Down : NavKey::Up);
                pad->stickY = now;
            }
            return true;
        }
        case SDL_CONTROLLERBUTTONUP:
            // Held, the south button speeds things up as a held key does.
            if (e.cbutton.button == SDL_CONTROLLER_BUTTON_A)
                input.Queue({InputEventType::KeyUp, {}, NavKey::Confirm});
            return true;
        default:
            return false;
    }
}

// Asked afresh each time, since pads can be plugged in or removed during play.
bool Gamepads::HasRumble() const {
    for (const Pad& p : pads)
        if (SDL_GameControllerHasRumble(p.controller)) return true;
    return false;
}

void Gamepads::Rumble(int milliseconds, float strength) {
    // Strength maps 0..1 onto the full 16-bit range, so 0.5 gives 32767, and both motors get the
    // same level.
    const auto level = static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 0xFFFF);
    for (Pad& p : pads)
        if (SDL_GameControllerHasRumble(p.controller))
            SDL_GameControllerRumble(p.controller, level, level, static_cast<Uint32>(std::max(0, milliseconds)));
}

}  // namespace Veldane::Engine::Sdl
