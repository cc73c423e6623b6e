#pragma once
// The game in a browser page. The browser calls each frame, so everything a frame uses lives here,
// on the heap, for the life of the page. The page's script reads the game's state through two
// exported functions (see PageSession.cpp): what a test checks, and where a named button is.
#include <memory>

#include "app/GameApp.h"

namespace Veldane::Engine {
class SettingsStore;
}

namespace Veldane::App {

// Opens the audio and the scenes and hands the frames to the browser; does not return in a page.
void StartPageSession(const GameOptions& options, std::unique_ptr<Engine::SettingsStore> store);

}  // namespace Veldane::App
