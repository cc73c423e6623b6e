#pragma once
#include <memory>

#include "engine/Audio.h"

namespace Veldane::Engine::Sdl {

struct AudioOptions {
    int voices = AudioSystem::kDefaultVoices;  // effects that can sound at once
    int frequency = 44100;
    int bufferSamples = 1024;  // smaller is quicker to react, larger is safer from drop-outs
    bool allowDummy = true;    // fall back to SDL's silent dummy device when there is no sound device
};

// The sound device through SDL2_mixer. Without a usable device it opens SDL's dummy driver
// (silent, but clips play and end in real time); when even that fails it returns the silent
// NullAudio. Never null: the game never fails for want of sound. Only one may be open at a time.
std::unique_ptr<AudioSystem> OpenAudio(const AudioOptions& options = {});

}  // namespace Veldane::Engine::Sdl
