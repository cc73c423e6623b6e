// spritesheet: proves that every sprite of the manifest rasterises, and draws contact
// sheets of the set so the art can be judged side by side, on dark and light ground,
// in colour or in grey (the board must read without colour vision).
//
//   spritesheet MANIFEST [--out sheet.png] [--scale S] [--group G] [--match TEXT] [--grey]
//               [--vision protan|deutan|tritan]
//
// Exit 0 when every selected sprite rasterised, 1 when one is missing, does not parse,
// draws nothing or has another size than the manifest says, 2 on a bad command line.

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Options {
    std::string manifest;
    std::string out;
    std::string group;
    std::string match;
    float scale = 1.0f;
    bool grey = false;
    std::string vision;  // a colour-vision deficiency to see the sheet with
};

struct Sprite {
    std::string name;
    std::string group;
    int width = 0;  // rasterised size in pixels (design size × scale)
    int height = 0;
    SDL_Surface* surface = nullptr;  // RGBA32, owned
};

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

void PrintUsage(std::FILE* to) {
    std::fputs(
        "usage: spritesheet MANIFEST [--out sheet.png] [--scale S] [--group G] [--match TEXT] [--grey]\n"
        "  Rasterises every sprite named in MANIFEST and reports failures (exit 1).\n"
        "  --out    write a contact sheet PNG (dark ground left, light ground right)\n"
        "  --scale  rasterise at S times the design size (default 1)\n"
        "  --group  only sprites of this group\n"
        "  --match  only sprites whose name contains TEXT\n"
        "  --grey   draw the sheet in greyscale\n"
        "  --vision draw the sheet as seen with protanopia, deuteranopia or tritanopia\n",
        to);
}

bool ParseArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) return false;
            into = argv[++i];
            return true;
        };
        if (a == "--help" || a == "-h") {
            PrintUsage(stdout);
            std::exit(0);
        } else if (a == "--out") {
            if (!value(o.out)) return false;
        } else if (a == "--group") {
            if (!value(o.group)) return false;
        } else if (a == "--match") {
            if (!value(o.match)) return false;
        } else if (a == "--scale") {
            std::string s;
            if (!value(s)) return false;
            char* end = nullptr;
            o.scale = std::strtof(s.c_str(), &end);
            if (end == s.c_str() || *end != '\0' || !(o.scale > 0.0f) || o.scale > 16.0f) return false;
        } else if (a == "--vision") {
            if (!value(o.vision) || (o.vision != "protan" && o.vision != "deutan" && o.vision != "tritan")) {
                std::fputs("spritesheet: --vision takes protan, deutan or tritan\n", stderr);
                return false;
            }
        } else if (a == "--grey") {
            o.grey = true;
        } else if (!a.empty() && a[0] == '-') {
            return false;
        } else if (o.manifest.empty()) {
            o.manifest = a;
        } else {
            return false;
        }
    }
    return !o.manifest.empty();
}

bool ReadFile(const std::string& path, std::string& into) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    into.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

std::string DirectoryOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// nanosvg hands back an image for almost any input; a sprite whose shapes were all
// dropped (unsupported elements, bad paths) comes out fully transparent, so treat that
// as a failure too.
bool DrawsSomething(const SDL_Surface* s) {
    const auto* px = static_cast<const Uint8*>(s->pixels);
    for (int y = 0; y < s->h; ++y) {
        const Uint8* row = px + y * s->pitch;
        for (int x = 0; x < s->w; ++x)
            if (row[x * 4 + 3] != 0) return true;
    }
    return false;
}

void ToGrey(SDL_Surface* s) {
    auto* px = static_cast<Uint8*>(s->pixels);
    for (int y = 0; y < s->h; ++y) {
        Uint8* row = px + y * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            Uint8* p = row + x * 4;
            const auto l = static_cast<Uint8>((p[0] * 299 + p[1] * 587 + p[2] * 114) / 1000);
            p[0] = p[1] = p[2] = l;
        }
    }
}

// The sheet as a viewer with a full colour-vision deficiency sees it (Machado, Oliveira and
// Fernandes' simulation at full severity).
void ToVision(SDL_Surface* s, const std::string& kind) {
    static const float kProtan[9] = {0.152286f, 1.052583f, -0.204868f, 0.114503f, 0.786281f,
                                     0.099216f, -0.003882f, -0.048116f, 1.051998f};
    static const float kDeutan[9] = {0.367322f, 0.860646f, -0.227968f, 0.280085f, 0.672501f,
                                     0.047413f, -0.011820f, 0.042940f, 0.968881f};
    static const float kTritan[9] = {1.255528f, -0.076749f, -0.178779f, -0.078411f, 0.930809f,
                                     0.147602f, 0.004733f, 0.691367f, 0.303900f};
    const float* m = kind == "protan" ? kProtan : kind == "deutan" ? kDeutan : kTritan;
    auto* px = static_cast<Uint8*>(s->pixels);
    for (int y = 0; y < s->h; ++y) {
        Uint8* row = px + y * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            Uint8* p = row + x * 4;
            const float r = p[0], g = p[1], b = p[2];
            for (int c = 0; c < 3; ++c) {
                const float v = m[c * 3] * r + m[c * 3 + 1] * g + m[c * 3 + 2] * b;
                p[c] = static_cast<Uint8>(v < 0.0f ? 0.0f : v > 255.0f ? 255.0f : v);
            }
        }
    }
}

// Loads and checks one sprite; on failure prints why and answers false.
bool LoadSprite(const std::string& dir, const std::string& name, const nlohmann::ordered_json& entry,
                float scale, Sprite& out) {
    auto fail = [&](const std::string& why) {
        std::fprintf(stderr, "%s: %s\n", name.c_str(), why.c_str());
        return false;
    };
    if (!entry.is_object()) return fail("entry is not an object");
    const auto file = entry.find("file");
    const auto size = entry.find("size");
    if (file == entry.end() || !file->is_string()) return fail("no \"file\"");
    if (size == entry.end() || !size->is_array() || size->size() != 2 || !(*size)[0].is_number_integer() ||
        !(*size)[1].is_number_integer())
        return fail("\"size\" is not [w, h]");
    const int w = (*size)[0].get<int>();
    const int h = (*size)[1].get<int>();
    if (w <= 0 || h <= 0) return fail("size must be positive");
    out.name = name;
    out.group = entry.value("group", std::string());
    out.width = std::max(1, static_cast<int>(static_cast<float>(w) * scale + 0.5f));
    out.height = std::max(1, static_cast<int>(static_cast<float>(h) * scale + 0.5f));

    const std::string path = dir + "/" + file->get<std::string>();
    std::string text;
    if (!ReadFile(path, text)) return fail("missing file " + path);
    SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
    SurfacePtr raw(IMG_LoadSizedSVG_RW(rw, out.width, out.height));
    SDL_RWclose(rw);
    if (!raw) return fail(std::string("does not rasterise: ") + IMG_GetError());
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) return fail(std::string("cannot convert: ") + SDL_GetError());
    // The rasteriser keeps the viewBox's aspect ratio; another size means the manifest
    // and the drawing disagree about the sprite's shape.
    if (std::abs(rgba->w - out.width) > 1 || std::abs(rgba->h - out.height) > 1) {
        std::ostringstream why;
        why << "rasterised to " << rgba->w << "x" << rgba->h << ", manifest asks " << out.width << "x"
            << out.height;
        return fail(why.str());
    }
    if (!DrawsSomething(rgba.get())) return fail("draws nothing (every shape was dropped)");
    out.surface = rgba.release();
    return true;
}

// Sheets follow the order in which the set is judged: the board first.
int GroupRank(const std::string& group) {
    static const char* const order[] = {"jewels", "specials", "blocks", "layers", "collectables", "goldbars",
                                        "board",  "ui",       "map",    "fx",     "mascot"};
    for (int i = 0; i < static_cast<int>(std::size(order)); ++i)
        if (group == order[i]) return i;
    return static_cast<int>(std::size(order));
}

void Fill(SDL_Surface* s, int x, int y, int w, int h, Uint8 r, Uint8 g, Uint8 b) {
    SDL_Rect rect{x, y, w, h};
    SDL_FillRect(s, &rect, SDL_MapRGBA(s->format, r, g, b, 255));
}

struct Placement {
    int x, y;
};

// Lays the sprites out in rows, a new row for every group, wrapping at maxWidth.
std::vector<Placement> Layout(const std::vector<Sprite>& sprites, int maxWidth, int pad, int& width,
                              int& height) {
    std::vector<Placement> at;
    int x = pad, y = pad, rowH = 0;
    width = 0;
    std::string group = sprites.empty() ? std::string() : sprites.front().group;
    for (const auto& s : sprites) {
        const bool newGroup = s.group != group;
        if ((newGroup || x + s.width + pad > maxWidth) && x > pad) {
            x = pad;
            y += rowH + pad + (newGroup ? pad * 2 : 0);
            rowH = 0;
        }
        group = s.group;
        at.push_back({x, y});
        x += s.width + pad;
        width = std::max(width, x);
        rowH = std::max(rowH, s.height);
    }
    height = y + rowH + pad;
    return at;
}

bool WriteSheet(const std::vector<Sprite>& sprites, const Options& o) {
    const int pad = std::max(8, static_cast<int>(12 * o.scale));
    int widest = 0;
    for (const auto& s : sprites) widest = std::max(widest, s.width);
    int w = 0, h = 0;
    const auto at = Layout(sprites, std::max(1000, widest + 2 * pad), pad, w, h);
    SurfacePtr sheet(SDL_CreateRGBSurfaceWithFormat(0, w * 2, h, 32, SDL_PIXELFORMAT_RGBA32));
    if (!sheet) {
        std::fprintf(stderr, "cannot make the sheet: %s\n", SDL_GetError());
        return false;
    }
    // Deep sea on the left, parchment on the right: the two grounds the game draws on.
    Fill(sheet.get(), 0, 0, w, h, 0x14, 0x22, 0x30);
    Fill(sheet.get(), w, 0, w, h, 0xe9, 0xdf, 0xc8);
    for (size_t i = 0; i < sprites.size(); ++i) {
        const auto& s = sprites[i];
        for (int half = 0; half < 2; ++half) {
            const int ox = half * w + at[i].x;
            // A faint box shows the sprite's full bounds, so margins can be judged.
            if (half == 0)
                Fill(sheet.get(), ox, at[i].y, s.width, s.height, 0x1d, 0x2e, 0x40);
            else
                Fill(sheet.get(), ox, at[i].y, s.width, s.height, 0xde, 0xd3, 0xb8);
            SDL_Rect dst{ox, at[i].y, s.width, s.height};
            SDL_SetSurfaceBlendMode(s.surface, SDL_BLENDMODE_BLEND);
            SDL_BlitSurface(s.surface, nullptr, sheet.get(), &dst);
        }
    }
    if (o.grey) ToGrey(sheet.get());
    if (!o.vision.empty()) ToVision(sheet.get(), o.vision);
    if (IMG_SavePNG(sheet.get(), o.out.c_str()) != 0) {
        std::fprintf(stderr, "cannot write %s: %s\n", o.out.c_str(), IMG_GetError());
        return false;
    }
    // The order of the sheet, so a sprite can be found by its place.
    std::string group;
    for (const auto& s : sprites) {
        if (s.group != group) {
            group = s.group;
            std::printf("\n[%s]", group.c_str());
        }
        std::printf(" %s", s.name.c_str());
    }
    std::printf("\nwrote %s (%dx%d)\n", o.out.c_str(), w * 2, h);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!ParseArgs(argc, argv, o)) {
        PrintUsage(stderr);
        return 2;
    }
    std::string text;
    if (!ReadFile(o.manifest, text)) {
        std::fprintf(stderr, "cannot read %s\n", o.manifest.c_str());
        return 1;
    }
    const auto manifest = nlohmann::ordered_json::parse(text, nullptr, false);
    if (manifest.is_discarded() || !manifest.is_object()) {
        std::fprintf(stderr, "%s: not a JSON object\n", o.manifest.c_str());
        return 1;
    }
    if (SDL_Init(0) != 0) {
        std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    const std::string dir = DirectoryOf(o.manifest);
    std::vector<Sprite> sprites;
    int failures = 0;
    const auto start = std::chrono::steady_clock::now();
    for (const auto& [name, entry] : manifest.items()) {
        if (!o.match.empty() && name.find(o.match) == std::string::npos) continue;
        if (!o.group.empty() && (!entry.is_object() || entry.value("group", std::string()) != o.group))
            continue;
        Sprite s;
        if (LoadSprite(dir, name, entry, o.scale, s))
            sprites.push_back(s);
        else
            ++failures;
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("%zu sprites rasterised in %.1f ms, %d failed\n", sprites.size(), ms, failures);

    bool written = true;
    if (!o.out.empty()) {
        // Group rows keep related sprites together; the manifest order is kept inside a group.
        std::stable_sort(sprites.begin(), sprites.end(), [](const Sprite& a, const Sprite& b) {
            return GroupRank(a.group) < GroupRank(b.group);
        });
        written = !sprites.empty() && WriteSheet(sprites, o);
        if (sprites.empty()) std::fprintf(stderr, "nothing to draw\n");
    }
    for (auto& s : sprites) SDL_FreeSurface(s.surface);
    SDL_Quit();
    return failures == 0 && written ? 0 : 1;
}
