// iconraster: draws the game's icon at the sizes a desktop's launcher and menus ask for, as
// OUTPUT_DIR/<N>x<N>/apps/<NAME>.png, so the build ships pictures that match the SVG exactly.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

bool WriteSize(const char* svgPath, const std::string& outDir, const std::string& name, int size) {
    SDL_RWops* rw = SDL_RWFromFile(svgPath, "rb");
    if (!rw) {
        std::fprintf(stderr, "iconraster: cannot open %s: %s\n", svgPath, SDL_GetError());
        return false;
    }
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, size, size);
    // The loader leaves the stream open, so it is closed here, before the checks, and both
    // outcomes release it.
    SDL_RWclose(rw);
    // A drawing that is not square can come back with one side shorter than asked; that surface is
    // still allocated, so it is freed before the failure return.
    if (!surface || surface->w != size || surface->h != size) {
        std::fprintf(stderr, "iconraster: %s does not draw at %dx%d: %s\n", svgPath, size, size,
                     surface ? "wrong size" : IMG_GetError());
        if (surface) SDL_FreeSurface(surface);
        return false;
    }
    const std::string dir = outDir + "/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
    std::error_code ec;
    // The error_code overload keeps a failed directory from throwing; the save below then fails
    // and reports it.
    std::filesystem::create_directories(dir, ec);
    const std::string path = dir + "/" + name + ".png";
    const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok) std::fprintf(stderr, "iconraster: cannot write %s: %s\n", path.c_str(), IMG_GetError());
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fputs("usage: iconraster SVG OUTPUT_DIR NAME SIZE...\n", stderr);
        return 2;
    }
    bool ok = true;
    for (int i = 4; i < argc; ++i) {
        // atoi gives 0 for text that is not a number, which the range check below rejects.
        const int size = std::atoi(argv[i]);
        if (size < 8 || size > 1024) {
            std::fprintf(stderr, "iconraster: size '%s' is not from 8 to 1024\n", argv[i]);
            return 2;
        }
        // WriteSize stands left of && so that later sizes are still drawn after one has failed.
        ok = WriteSize(argv[1], argv[2], argv[3], size) && ok;
    }
    return ok ? 0 : 1;
}
