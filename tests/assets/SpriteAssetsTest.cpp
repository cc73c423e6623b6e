// The sprite set is authored as SVG text and rasterised at start-up by a small SVG
// rasteriser that silently drops what it does not understand (named colours turn grey,
// gradients defined after use vanish, text and clip paths are ignored). These tests hold
// every sprite to the subset that draws correctly, and check that the manifest names
// every sprite the game looks up, with the sizes the board relies on.

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kSprites = fs::path(VELDANE_TEST_ASSETS) / "Sprites";

// A file that cannot be opened reads as empty text. The checker then reports a missing <svg>
// element, and the manifest fails to parse, so neither passes unnoticed.
std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The casts matter because isspace is undefined for negative char values, which bytes above 127
// can be. Text of nothing but whitespace becomes empty.
std::string Trim(std::string s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
    size_t i = 0;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    return s.substr(i);
}

// Accepts #rgb and #rrggbb only, so "#11223344" fails on its length of 9. Testing the length first
// also ensures that v[0] exists.
bool IsHexColour(const std::string& v) {
    if (v.size() != 4 && v.size() != 7) return false;
    if (v[0] != '#') return false;
    for (size_t i = 1; i < v.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(v[i]))) return false;
    return true;
}

// The whole trimmed text has to be a number: for "60%" strtod stops at the percent sign, short of
// the end, and the answer is false. On empty text out is left untouched.
bool ParseNumber(const std::string& s, double& out) {
    const std::string t = Trim(s);
    if (t.empty()) return false;
    char* end = nullptr;
    out = std::strtod(t.c_str(), &end);
    return end == t.c_str() + t.size();
}

// Checks one SVG document against what the rasteriser draws faithfully; answers the list
// of faults found (empty when the sprite is fine). `viewBox` receives width and height.
class SvgChecker {
public:
    // Walks the text from one '<' to the next, with i just past the last markup read and stack
    // holding the open elements. Faults in the markup itself return at once, since what follows
    // could not be matched up; faults in drawing are collected and the walk goes on. Clearing the
    // lists first lets one checker serve several documents. The sizes stay 0 unless the root has a
    // valid viewBox.
    std::vector<std::string> Check(const std::string& text, double& viewW, double& viewH) {
        errors.clear();
        gradients.clear();
        viewW = viewH = 0;
        std::vector<std::string> stack;
        int roots = 0;
        size_t i = 0;
        bool inStyle = false;
        while (i < text.size()) {
            const size_t lt = text.find('<', i);
            // This is the text since the last markup, or the rest of the document when no further
            // '<' exists.
            const std::string between = text.substr(i, lt == std::string::npos ? std::string::npos : lt - i);
            // Text inside <style> is read as CSS. Anywhere else within an open element, text other
            // than whitespace is a fault, because the rasteriser would ignore it.
            if (inStyle)
                CheckStyleSheet(between);
            else if (!Trim(between).empty() && !stack.empty())
                Fail("character data inside <" + stack.back() + ">");
            if (lt == std::string::npos) break;
            // Comments have to be recognised before the general "<!" test below, which would
            // refuse them. The search for the end starts after the four opening characters, so
            // "<!-->" does not count as closed.
            if (text.compare(lt, 4, "<!--") == 0) {
                const size_t e = text.find("-->", lt + 4);
                if (e == std::string::npos) return Fail("unterminated comment"), errors;
                i = e + 3;
                continue;
            }
            if (text.compare(lt, 2, "<?") == 0) {
                const size_t e = text.find("?>", lt + 2);
                if (e == std::string::npos) return Fail("unterminated processing instruction"), errors;
                i = e + 2;
                continue;
            }
            // The comma operator records the fault first and then returns the list that includes
            // it; the other early returns work the same way.
            if (text.compare(lt, 2, "<!") == 0)
                return Fail("DOCTYPE or CDATA is not used in sprites"), errors;
            const size_t gt = FindTagEnd(text, lt);
            if (gt == std::string::npos) return Fail("unterminated tag"), errors;
            std::string tag = text.substr(lt + 1, gt - lt - 1);
            i = gt + 1;
            // An end tag must match the innermost open element, so <g></rect> fails here, as does
            // an end tag when nothing is open.
            if (!tag.empty() && tag[0] == '/') {
                const std::string name = Trim(tag.substr(1));
                if (stack.empty() || stack.back() != name)
                    return Fail("</" + name + "> does not close " +
                                (stack.empty() ? "anything" : "<" + stack.back() + ">")),
                           errors;
                stack.pop_back();
                inStyle = false;
                continue;
            }
            // The slash is removed before parsing, since ParseTag would otherwise take it for part
            // of the name or for an attribute without a value.
            const bool selfClosing = !tag.empty() && tag.back() == '/';
            if (selfClosing) tag.pop_back();
            std::string name;
            std::map<std::string, std::string> attrs;
            if (!ParseTag(tag, name, attrs)) return errors;
            // An empty stack means this element is a root. Counting roots catches a second <svg>
            // after the first was closed, when the stack is empty again.
            if (stack.empty()) {
                if (++roots > 1 || name != "svg")
                    return Fail("the document must be one <svg> element"), errors;
                CheckRoot(attrs, viewW, viewH);
            }
            // The element is checked as soon as its start tag is read, so a gradient's id is known
            // to everything after that tag and to nothing before it.
            CheckElement(name, attrs);
            if (!selfClosing) {
                stack.push_back(name);
                // A self-closing <style/> never gets here, so the text after it is not mistaken
                // for CSS.
                inStyle = name == "style";
            }
        }
        // This catches a truncated file. Only the innermost open element is named, even if several
        // were left open.
        if (!stack.empty()) Fail("<" + stack.back() + "> is never closed");
        if (roots == 0) Fail("no <svg> element");
        return errors;
    }

private:
    std::vector<std::string> errors;
    std::set<std::string> gradients;  // gradient ids defined so far, in document order

    void Fail(const std::string& why) { errors.push_back(why); }

    // The variable quote holds the character that opened the current value, so a '>' or the other
    // kind of quote inside it is skipped: in <a b="x>y"> the tag ends at the last character. A '<'
    // outside quotes means that the tag was never closed, and the answer is npos.
    static size_t FindTagEnd(const std::string& text, size_t from) {
        char quote = 0;
        for (size_t j = from + 1; j < text.size(); ++j) {
            const char c = text[j];
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                return j;
            } else if (c == '<') {
                return std::string::npos;
            }
        }
        return std::string::npos;
    }

    // Takes the tag without its brackets, such as rect width="8", and splits it into the name and
    // a map of attributes. The first fault is recorded and ends the parse with false, upon which
    // Check gives up on the document.
    bool ParseTag(const std::string& tag, std::string& name, std::map<std::string, std::string>& attrs) {
        size_t j = 0;
        while (j < tag.size() && !std::isspace(static_cast<unsigned char>(tag[j]))) ++j;
        name = tag.substr(0, j);
        if (name.empty()) return Fail("empty tag"), false;
        // Each round reads one key, an equals sign and a quoted value, then leaves j just past the
        // closing quote. Only whitespace remaining is the normal way out.
        while (true) {
            while (j < tag.size() && std::isspace(static_cast<unsigned char>(tag[j]))) ++j;
            if (j >= tag.size()) return true;
            const size_t eq = tag.find('=', j);
            if (eq == std::string::npos) return Fail("<" + name + ">: attribute without value"), false;
            const std::string key = Trim(tag.substr(j, eq - j));
            size_t q = eq + 1;
            while (q < tag.size() && std::isspace(static_cast<unsigned char>(tag[q]))) ++q;
            if (q >= tag.size() || (tag[q] != '"' && tag[q] != '\''))
                return Fail("<" + name + ">: unquoted attribute " + key), false;
            // The value ends at the same kind of quote that opened it, so a double-quoted value
            // may contain apostrophes.
            const size_t close = tag.find(tag[q], q + 1);
            if (close == std::string::npos)
                return Fail("<" + name + ">: unterminated attribute " + key), false;
            // A map's emplace does not overwrite an existing key, so a false second member reveals
            // the repeated attribute.
            if (!attrs.emplace(key, tag.substr(q + 1, close - q - 1)).second)
                return Fail("<" + name + ">: attribute " + key + " given twice"), false;
            j = close + 1;
        }
    }

    void CheckRoot(const std::map<std::string, std::string>& attrs, double& w, double& h) {
        const auto ns = attrs.find("xmlns");
        if (ns == attrs.end() || ns->second != "http://www.w3.org/2000/svg")
            Fail("<svg> lacks the SVG namespace");
        const auto vb = attrs.find("viewBox");
        if (vb == attrs.end()) return Fail("<svg> has no viewBox");
        std::istringstream in(vb->second);
        double x = 0, y = 0;
        // Extraction can fail after w or h has been set, so both go back to 0. Callers can then
        // take a positive size to mean a usable viewBox.
        if (!(in >> x >> y >> w >> h) || w <= 0 || h <= 0) {
            w = h = 0;
            Fail("viewBox \"" + vb->second + "\" is not four numbers with a positive size");
        }
    }

    // Three forms pass: none, a hex colour, and a reference to a gradient already seen. Everything
    // else is refused, including named colours, rgba() and currentColor.
    void CheckPaint(const std::string& where, const std::string& property, const std::string& raw) {
        const std::string v = Trim(raw);
        if (v == "none" || IsHexColour(v)) return;
        // A search from the back limited to position 0 is a prefix test. An empty value fails it,
        // so back() is never called on an empty string. For "url(#a)", of 7 characters, the id is
        // the 1 character from position 5.
        if (v.rfind("url(#", 0) == 0 && v.back() == ')') {
            const std::string id = v.substr(5, v.size() - 6);
            if (!gradients.count(id))
                Fail(where + ": " + property + " uses #" + id + " before it is defined");
            return;
        }
        Fail(where + ": " + property + "=\"" + v + "\" is not a hex colour");
    }

    void CheckOpacity(const std::string& where, const std::string& property, const std::string& v) {
        double o = 0;
        if (!ParseNumber(v, o) || o < 0 || o > 1)
            Fail(where + ": " + property + "=\"" + v + "\" is not a number from 0 to 1");
    }

    // Attributes and CSS declarations both end up here, so the two ways of writing a property
    // follow the same rules. A key in none of the sets is accepted without a look at its value.
    void CheckProperty(const std::string& where, const std::string& key, const std::string& value) {
        static const std::set<std::string> paints = {"fill",  "stroke",      "stop-color",
                                                     "color", "flood-color", "lighting-color"};
        static const std::set<std::string> opacities = {"opacity", "fill-opacity", "stroke-opacity",
                                                        "stop-opacity"};
        // These are faults whatever their value, since their mere presence suggests an effect that
        // will not show.
        static const std::set<std::string> dropped = {"filter", "clip-path", "mask", "spreadMethod"};
        if (paints.count(key)) CheckPaint(where, key, value);
        if (opacities.count(key)) CheckOpacity(where, key, value);
        if (dropped.count(key)) Fail(where + ": " + key + " is not drawn");
    }

    // Splits text such as "fill:#fff; opacity:0.5" at the semicolons, then each piece at its first
    // colon. Pieces without a colon are skipped, which covers the blank left after a final
    // semicolon.
    void CheckDeclarations(const std::string& where, const std::string& css) {
        std::istringstream in(css);
        std::string decl;
        while (std::getline(in, decl, ';')) {
            const size_t colon = decl.find(':');
            if (colon == std::string::npos) continue;
            CheckProperty(where, Trim(decl.substr(0, colon)), decl.substr(colon + 1));
        }
    }

    // Only the text between braces is checked and selectors are passed over:
    // ".a{fill:currentColor}" hands on "fill:currentColor", which CheckPaint then refuses.
    void CheckStyleSheet(const std::string& css) {
        size_t open = 0;
        while ((open = css.find('{', open)) != std::string::npos) {
            const size_t close = css.find('}', open);
            if (close == std::string::npos) return Fail("<style>: unterminated rule");
            CheckDeclarations("<style>", css.substr(open + 1, close - open - 1));
            open = close + 1;
        }
    }

    void CheckElement(const std::string& name, const std::map<std::string, std::string>& attrs) {
        static const std::set<std::string> notDrawn = {
            "text",  "tspan",   "textPath",      "use",    "clipPath", "mask",  "filter",
            "image", "pattern", "foreignObject", "symbol", "marker",   "switch"};
        const std::string where = "<" + name + ">";
        if (notDrawn.count(name)) Fail(where + " is not drawn by the rasteriser");
        const bool gradient = name == "linearGradient" || name == "radialGradient";
        for (const auto& [key, value] : attrs) {
            // A style attribute is a list of declarations in itself, so it is taken apart rather
            // than checked as one property.
            if (key == "style")
                CheckDeclarations(where, value);
            else
                CheckProperty(where, key, value);
            if (gradient) {
                static const std::set<std::string> coords = {"x1", "y1", "x2", "y2", "cx",
                                                             "cy", "r",  "fx", "fy"};
                // Gradient coordinates must end in a percent sign: "100%" passes and "1" does not.
                if (coords.count(key) && (value.empty() || value.back() != '%'))
                    Fail(where + ": " + key + "=\"" + value + "\" must be a percentage");
                // A gradient may borrow from another only if that one came earlier. Its own id is
                // added after this loop, so a reference to itself fails too.
                if (key == "href" || key == "xlink:href") {
                    if (value.empty() || value[0] != '#' || !gradients.count(value.substr(1)))
                        Fail(where + ": " + key + " must name a gradient defined before it");
                }
            }
        }
        // The id is stored even when the gradient had faults, so that later uses of it do not add
        // misleading errors about a missing definition.
        if (gradient) {
            const auto id = attrs.find("id");
            if (id == attrs.end())
                Fail(where + " without an id cannot be used");
            else
                gradients.insert(id->second);
        }
    }
};

// One sprite as listed in the manifest; file is relative to the sprite folder.
struct Entry {
    std::string name, file, group;
    int width = 0, height = 0;
};

const std::set<std::string> kGroups = {"jewels", "specials", "blocks", "layers", "collectables", "goldbars",
                                       "board",  "ui",       "map",    "fx",     "mascot"};

// Checks one manifest entry; fatal faults return early, so only good entries are kept.
void ParseEntry(const std::string& name, const nlohmann::json& e, std::vector<Entry>& out) {
    SCOPED_TRACE(name);
    Entry entry;
    entry.name = name;
    ASSERT_TRUE(e.is_object());
    ASSERT_TRUE(e.contains("file") && e["file"].is_string());
    entry.file = e["file"].get<std::string>();
    // EXPECT records a failure and carries on, so an entry with a wrong extension or group is
    // still kept. ASSERT returns from this function before the entry is added, though the caller
    // goes on to the next one.
    EXPECT_EQ(entry.file.find('/'), std::string::npos) << "sprite files sit in the sprite folder itself";
    EXPECT_EQ(fs::path(entry.file).extension(), ".svg");
    // The conditions run left to right, so the elements are looked at only once the value is known
    // to be an array of two. The integer tests have to hold before the get<int> calls below.
    ASSERT_TRUE(e.contains("size") && e["size"].is_array() && e["size"].size() == 2 &&
                e["size"][0].is_number_integer() && e["size"][1].is_number_integer());
    entry.width = e["size"][0].get<int>();
    entry.height = e["size"][1].get<int>();
    EXPECT_GT(entry.width, 0);
    EXPECT_GT(entry.height, 0);
    // A missing group becomes an empty string, which is not in kGroups and so fails the next
    // check.
    entry.group = e.value("group", std::string());
    EXPECT_TRUE(kGroups.count(entry.group)) << "unknown group \"" << entry.group << "\"";
    if (e.contains("nineSlice")) {
        // Elements 0 and 2 are taken from the width, 1 and 3 from the height. The sum has to be
        // strictly smaller: borders of 40 and 40 on a width of 80 would leave nothing between
        // them.
        const auto& n = e["nineSlice"];
        ASSERT_TRUE(n.is_array() && n.size() == 4);
        for (const auto& v : n) {
            ASSERT_TRUE(v.is_number_integer() && v.get<int>() >= 0);
        }
        // The borders must leave a middle to stretch.
        EXPECT_LT(n[0].get<int>() + n[2].get<int>(), entry.width);
        EXPECT_LT(n[1].get<int>() + n[3].get<int>(), entry.height);
    }
    out.push_back(entry);
}

// Reads the manifest; adds a failure for every malformed entry and answers the good ones.
std::vector<Entry> LoadManifest() {
    std::vector<Entry> out;
    // The last argument turns exceptions off, so malformed text gives a discarded value that can
    // be reported as a test failure.
    const auto manifest = nlohmann::json::parse(ReadText(kSprites / "manifest.json"), nullptr, false);
    // ASSERT needs a function that returns void, so this one uses EXPECT and then returns the
    // empty list by hand.
    EXPECT_TRUE(!manifest.is_discarded() && manifest.is_object()) << "manifest.json is not a JSON object";
    if (manifest.is_discarded() || !manifest.is_object()) return out;
    for (const auto& [name, e] : manifest.items()) ParseEntry(name, e, out);
    return out;
}

std::vector<std::string> CheckSnippet(const std::string& svg) {
    SvgChecker checker;
    double w = 0, h = 0;
    return checker.Check(svg, w, h);
}

}  // namespace

// Each body is wrapped in a correct root element, so a reported fault comes from the body. The
// cases cover order as well: the same url(#a) passes after its gradient and fails before it.
TEST(SpriteAssets, CheckerRejectsWhatTheRasteriserDrops) {
    const std::string head = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 80 80\">";
    struct Case {
        const char* body;
        const char* fault;  // a part of the expected message; nullptr when the snippet is fine
    };
    const Case cases[] = {
        {"<rect x=\"0\" y=\"0\" width=\"8\" height=\"8\" fill=\"#fa0\" stroke=\"#12ab9f\"/>", nullptr},
        {"<defs><linearGradient id=\"a\" x1=\"0%\" y2=\"100%\"><stop offset=\"0%\" stop-color=\"#fff\"/>"
         "</linearGradient></defs><circle r=\"4\" fill=\"url(#a)\"/>",
         nullptr},
        {"<rect width=\"8\" height=\"8\" fill=\"orange\"/>", "not a hex colour"},
        {"<rect width=\"8\" height=\"8\" fill=\"rgba(0,0,0,0.5)\"/>", "not a hex colour"},
        {"<rect width=\"8\" height=\"8\" style=\"stroke:hsl(20,50%,50%)\"/>", "not a hex colour"},
        {"<rect width=\"8\" height=\"8\" fill=\"#11223344\"/>", "not a hex colour"},
        {"<style>.a{fill:currentColor}</style>", "not a hex colour"},
        {"<circle r=\"4\" fill=\"url(#a)\"/><defs><radialGradient id=\"a\"/></defs>", "before it is defined"},
        {"<defs><linearGradient id=\"a\" x2=\"1\"/></defs>", "must be a percentage"},
        {"<text x=\"0\" y=\"0\">7</text>", "not drawn"},
        {"<use href=\"#a\"/>", "not drawn"},
        {"<clipPath id=\"c\"/>", "not drawn"},
        {"<rect width=\"8\" height=\"8\" filter=\"url(#f)\"/>", "not drawn"},
        {"<rect width=\"8\" height=\"8\" fill-opacity=\"60%\"/>", "from 0 to 1"},
        {"<g><rect width=\"8\" height=\"8\"/>", "does not close <g>"},
        {"<g></rect>", "does not close"},
        {"<rect width=8 height=\"8\"/>", "unquoted"},
    };
    for (const auto& c : cases) {
        const auto errors = CheckSnippet(head + c.body + "</svg>");
        if (!c.fault) {
            EXPECT_TRUE(errors.empty()) << c.body << ": " << (errors.empty() ? "" : errors.front());
            continue;
        }
        // A snippet may raise more than one fault, so a match with one of them is enough.
        bool found = false;
        for (const auto& e : errors) found = found || e.find(c.fault) != std::string::npos;
        EXPECT_TRUE(found) << c.body << " should fail with \"" << c.fault << "\"";
    }
    // The table closes every body with </svg> under a correct root, so a truncated document and
    // faulty roots need checks of their own.
    EXPECT_FALSE(CheckSnippet(head + "<g>").empty()) << "a truncated file";
    EXPECT_FALSE(CheckSnippet("<svg xmlns=\"http://www.w3.org/2000/svg\"></svg>").empty()) << "no viewBox";
    EXPECT_FALSE(CheckSnippet("<svg viewBox=\"0 0 8 8\"></svg>").empty()) << "no namespace";
}

TEST(SpriteAssets, EverySpriteIsDrawableSvgOfItsManifestSize) {
    const auto entries = LoadManifest();
    // Without this an empty manifest would pass, as the loop would have nothing to check.
    ASSERT_FALSE(entries.empty());
    for (const auto& e : entries) {
        SCOPED_TRACE(e.name);
        const fs::path file = kSprites / e.file;
        // A missing file ends the whole test, so the sprites after it are not checked in that run.
        ASSERT_TRUE(fs::is_regular_file(file)) << "missing " << file;
        SvgChecker checker;
        double w = 0, h = 0;
        // Check runs once, before the first round, and returns its own copy of the list; w and h
        // are already set when the loop ends.
        for (const auto& fault : checker.Check(ReadText(file), w, h)) {
            ADD_FAILURE() << e.file << ": " << fault;
        }
        // The rasteriser keeps the viewBox's aspect ratio, so a different one would leave
        // the sprite smaller than the size the game lays it out at.
        if (w > 0 && h > 0) {
            // Only the ratio counts, so a 40x40 viewBox suits an 80x80 sprite. The cast avoids
            // integer division, which would turn 120 / 80 into 1 instead of 1.5.
            EXPECT_NEAR(w / h, static_cast<double>(e.width) / e.height, 0.01)
                << "viewBox " << w << "x" << h << " against size " << e.width << "x" << e.height;
        }
    }
}

// Compares both ways: no two entries may share a file, and no .svg in the folder may be left out
// of the manifest. Entries whose file is missing are caught by the test before this one.
TEST(SpriteAssets, EverySpriteFileIsListedOnce) {
    const auto entries = LoadManifest();
    std::set<std::string> listed;
    for (const auto& e : entries) {
        EXPECT_TRUE(listed.insert(e.file).second) << e.file << " is listed twice";
    }
    // The iterator does not go into subfolders, which fits the rule that sprite files sit in the
    // folder itself. The extension test passes over manifest.json.
    for (const auto& f : fs::directory_iterator(kSprites)) {
        if (f.path().extension() == ".svg") {
            EXPECT_TRUE(listed.count(f.path().filename().string()))
                << f.path().filename() << " is not in the manifest";
        }
    }
}

TEST(SpriteAssets, ManifestHasEverySpriteTheGameLooksUp) {
    std::map<std::string, Entry> byName;
    for (const auto& e : LoadManifest()) byName[e.name] = e;

    // Six colours by eight kinds give 48 names such as "BlueJewel", and the random jewels add six
    // such as "RandomBlue". Names are case-sensitive and must match the manifest exactly.
    std::vector<std::string> wanted;
    const char* colours[] = {"Blue", "Green", "Cyan", "Purple", "Red", "Yellow"};
    // Pieces by colour, random jewels ("Random" + colour) and the coloured blocks.
    for (const char* c : colours)
        for (const char* kind :
             {"Jewel", "Horizontal", "Vertical", "Crash", "FishBomb", "Barrel", "Orange", "WoodenBox"})
            wanted.push_back(std::string(c) + kind);
    for (const char* c : colours) wanted.push_back(std::string("Random") + c);
    // Blocks, layers and collectables by their type names; goal icons by theirs.
    for (const char* n : {"ColorBomb",     "RandomJewel",
                          "Barrel1",       "Barrel2",
                          "Orange",        "WoodenBox1",
                          "WoodenBox2",    "CrystalOn",
                          "CrystalOff",    "Unbreakable",
                          "LampOn",        "LampOff",
                          "SeaShellOn",    "SeaShellOff",
                          "SilverCoinBox", "Honey",
                          "Syrup1",        "Syrup2",
                          "Dust1",         "Dust2",
                          "Ice1",          "Ice2",
                          "Chain1",        "Chain2",
                          "Anchor1",       "Anchor2",
                          "Bubble",        "Pearl",
                          "SilverCoin",    "GoldBar",
                          "LineBooster",   "CrashBooster",
                          "FishBooster",   "BoosterLollipop",
                          "BoosterBomb",   "BoosterColorBomb"})
        wanted.push_back(n);
    for (const char* n : {"board_cell_light", "board_cell_dark", "board_edge_e", "board_edge_a",
                          "board_edge_c", "board_edge_i", "board_edge_l", "board_edge_u", "select_marker"})
        wanted.push_back(n);
    for (const auto& n : wanted) EXPECT_TRUE(byName.count(n)) << "no sprite \"" << n << "\"";

    // Sizes the board lays out by: pieces fill one cell, border pieces a cell with the
    // frame's margin around it, gold bars their columns × rows of cells.
    auto sizeOf = [&](const std::string& n) {
        // An unknown name answers 0 x 0 instead of failing here, so the size comparison reports
        // it.
        const auto it = byName.find(n);
        return it == byName.end() ? std::make_pair(0, 0)
                                  : std::make_pair(it->second.width, it->second.height);
    };
    for (const auto& [name, e] : byName) {
        // Board cells are picked by the start of their name, because the group "board" is not held
        // to the 80 x 80 size as a whole.
        if (e.group == "jewels" || e.group == "specials" || e.group == "blocks" || e.group == "layers" ||
            e.group == "collectables" || name.rfind("board_cell_", 0) == 0) {
            EXPECT_EQ(sizeOf(name), std::make_pair(80, 80)) << name;
        }
        // Border pieces are 120 wide and high: the 80 of a cell plus 40 for the margin.
        if (name.rfind("board_edge_", 0) == 0) {
            EXPECT_EQ(sizeOf(name), std::make_pair(120, 120)) << name;
        }
    }
    struct Bar {
        const char* name;
        int columns, rows;
    };
    for (const Bar& b : {Bar{"Goldbar1x2", 1, 2}, Bar{"Goldbar2x1", 2, 1}, Bar{"Goldbar2x2", 2, 2},
                         Bar{"Goldbar2x3", 2, 3}, Bar{"Goldbar3x2", 3, 2}, Bar{"Goldbar3x3", 3, 3}}) {
        // Goldbar2x3 has 2 columns and 3 rows, so it must be 160 x 240. These names are not in the
        // wanted list, so a missing bar is noticed here, as 0 x 0.
        EXPECT_EQ(sizeOf(b.name), std::make_pair(80 * b.columns, 80 * b.rows)) << b.name;
    }
}
