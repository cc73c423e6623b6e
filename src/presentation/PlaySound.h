#pragma once
#include <string>

#include "engine/Component.h"

namespace Veldane::Presentation {

// Sounds by name for what a control or a panel binds to (a press, an opening, a chest that hums
// while it waits), through the sound manager so the sound switch and the table of names apply.
class PlaySound : public Engine::Component {
public:
    PlaySound() { SetReceivesUpdates(false); }

    void Play(const std::string& soundName);
    void PlayLooped(const std::string& soundName);
    // Stops every voice playing that sound, looped ones included.
    void Stop(const std::string& soundName);
};

}  // namespace Veldane::Presentation
