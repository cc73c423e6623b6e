/*
 * Parses the gallery's arguments, then shows a sprite sheet in a window with sound until the
 * window run ends. Arguments are read in full before any device is opened, so a bad one costs
 * nothing but a message and exit code 2. The audio system is made current before the gallery is
 * built and withdrawn after the window returns. Builds without SDL still check the arguments, then
 * exit with 1.
 */
#include "app/GalleryCommand.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/GameApp.h"
#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/Sprites.h"
#include "engine/World.h"
#include "game/ui/SpriteGallery.h"

#ifdef VELDANE_HAVE_SDL
#include "engine/sdl/SdlAudio.h"
#include "engine/sdl/Window.h"
#endif

namespace Veldane::App {

namespace {
const char* kGalleryUsage =
    "usage: veldane gallery [--page N] [--screenshot PATH] [--frames N]\n"
    "  Every sprite of the set with its name, grouped; every sound and music, played by a tap.\n"
    "  Drag to scroll. --page N starts on screen N (from 1); --screenshot writes frame N as PNG.\n";

// Trailing text such as "12x" stops strtoll before the terminator and is refused; an overflowing
// number saturates and fails the range check. `out` is written even on failure.
bool Number(const std::string& text, long long& out) {
    char* end = nullptr;
    out = std::strtoll(text.c_str(), &end, 10);
    return !text.empty() && *end == '\0' && out >= 1 && out <= 1000000000LL;
}
}  // namespace

int RunGallery(const std::vector<std::string>& args) {
    int page = 1;
    long long frames = 0;
    std::string screenshot;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            std::fputs(kGalleryUsage, stdout);
            return 0;
        }
        long long n = 0;
        // A missing or invalid value falls through to the error below, which names the flag, not
        // the value. The upper limit in Number keeps the cast to int lossless.
        if ((a == "--page" || a == "--frames") && i + 1 < args.size() && Number(args[i + 1], n)) {
            if (a == "--page") page = static_cast<int>(n);
            else frames = n;
            ++i;
            continue;
        }
        if (a == "--screenshot" && i + 1 < args.size() && !args[i + 1].empty()) {
            screenshot = args[++i];
            continue;
        }
        std::fprintf(stderr, "veldane gallery: bad argument '%s'\n%s", a.c_str(), kGalleryUsage);
        return 2;
    }
#ifdef VELDANE_HAVE_SDL
    std::unique_ptr<Engine::AudioSystem> audio = Engine::Sdl::OpenAudio();
    Engine::AudioSystem::SetCurrent(audio.get());
    Engine::AudioSystem::Current().AddSoundFolder(GeneratedSoundsDir());

    Engine::World world;
    Engine::GameObject& sheet = world.CreateObject("Gallery");
    auto& gallery = sheet.AddComponent<Game::UI::SpriteGallery>();
    gallery.Build(Engine::SpriteCatalogue::Current(), page - 1);

    Engine::Sdl::WindowOptions window;
    window.title = "Veldane - art and sound";
    window.screenshotPath = screenshot;
    // A screenshot alone runs 1 frame; with --frames 30 it runs 30; without either, the count
    // stays 0.
    window.frames = screenshot.empty() || frames > 0 ? frames : 1;
    int status = Engine::Sdl::RunWindow(world, window);
    if (status == Engine::Sdl::WINDOW_UNAVAILABLE) {
        std::fputs("veldane gallery: no window could be opened\n", stderr);
        status = 1;
    }
    Engine::AudioSystem::Current().StopAll();
    // Cleared before `audio` is destroyed on return, so the current pointer never dangles.
    Engine::AudioSystem::SetCurrent(nullptr);
    return status;
#else
    (void)page;
    (void)frames;
    std::fputs("veldane gallery: this build has no window\n", stderr);
    return 1;
#endif
}

}  // namespace Veldane::App
