// The texts of the notices, questions, achievements and adverts, at the longest they can be,
// measured in the game's own font: every line fits its box without being shrunk.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/ProtectedSettingsStore.h"
#include "core/UiKit.h"
#include "engine/GameObject.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/popups/AchievementsPopup.h"
#include "game/popups/AlertPopup.h"
#include "game/popups/ConfirmPopup.h"
#include "game/popups/PopupTemplates.h"
#include "services/HousePromotions.h"
#include "services/NativeAdBinder.h"
#include "services/SandboxPurchaseStore.h"
#include "services/ServicesSettings.h"

using namespace Veldane;

namespace {

// An absolute path, so the measuring depends on this machine having the font there. SetUp skips
// the test when it does not, because widths taken from another font would prove nothing about the
// game's text.
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class PopupTextFit : public ::testing::Test {
protected:
    // The font checks come first so that a skip leaves before any store or template is set up.
    // GoogleTest still calls TearDown after a skip; the font map is empty then.
    void SetUp() override {
        if (TTF_Init() != 0) GTEST_SKIP() << "no font renderer: " << TTF_GetError();
        TTF_Font* probe = TTF_OpenFont(kFont, 20);
        if (!probe) GTEST_SKIP() << "the game's font is not installed at " << kFont;
        TTF_CloseFont(probe);
        // Hands over a plain pointer. The fixture keeps ownership of the store, so TearDown has to
        // detach it before the fixture is destroyed.
        Core::ProtectedSettingsStore::Attach(store.get());
        Game::Popups::RegisterPopupTemplates(world);
        Core::NativeAdBinder::RegisterTemplate(world);
    }
    void TearDown() override {
        // Fonts must be closed before TTF_Quit, which shuts down the library they belong to.
        for (auto& [size, font] : fonts) TTF_CloseFont(font);
        fonts.clear();
        Core::ProtectedSettingsStore::Attach(nullptr);
        TTF_Quit();
    }
    // Gives the width in pixels of one unwrapped line. The size is rounded to the nearest whole
    // pixel because TTF_OpenFont takes an int: 19.5 becomes 20 and 19.4 becomes 19.
    int Width(const std::string& text, float fontSize) {
        const int pixels = static_cast<int>(fontSize + 0.5f);
        // A reference to the map's own slot: a size not seen before gets a null entry, and the
        // font opened below is stored straight into the map for later calls and for TearDown to
        // close.
        TTF_Font*& font = fonts[pixels];
        if (!font) font = TTF_OpenFont(kFont, pixels);
        int w = 0, h = 0;
        TTF_SizeUTF8(font, text.c_str(), &w, &h);
        return w;
    }
    // Every non-empty text under `root` is narrower than its box.
    void ExpectFits(Engine::GameObject& root, const std::string& what) {
        // The list must not be empty, or a popup that was built without its labels would pass with
        // nothing measured.
        std::vector<Engine::Text*> texts;
        Collect(root, texts);
        ASSERT_FALSE(texts.empty()) << what;
        for (Engine::Text* text : texts) {
            // Labels that a case leaves blank, such as an unused second line, have nothing to
            // measure.
            if (text->text.empty()) continue;
            auto* rt = text->gameObject().GetComponent<Engine::RectTransform>();
            ASSERT_NE(rt, nullptr);
            // A box centred on its anchor is its own size; a stretched one takes its parent's.
            const float box = rt->anchorMin.x == rt->anchorMax.x ? rt->sizeDelta.x : rt->size().x;
            // A text exactly as wide as its box still passes. EXPECT rather than ASSERT lets one
            // run report the other overflowing labels of the same popup too.
            EXPECT_LE(Width(text->text, text->fontSize), box)
                << what << ": \"" << text->text << "\" at " << text->fontSize << " in " << text->gameObject().name();
        }
    }
    // Walks the tree depth first, starting with the object itself. It does not ask whether an
    // object is active, so hidden labels are measured as well.
    static void Collect(Engine::GameObject& o, std::vector<Engine::Text*>& out) {
        if (auto* t = o.GetComponent<Engine::Text>()) out.push_back(t);
        for (Engine::Transform* child : o.transform().children()) Collect(child->gameObject(), out);
    }

    // Declared before the world, so it is destroyed after it.
    std::unique_ptr<Engine::SettingsStore> store = Engine::SettingsStore::InMemory();
    Engine::World world;
    // Open fonts by rounded pixel size, owned by the fixture.
    std::map<int, TTF_Font*> fonts;
};

}  // namespace

TEST_F(PopupTextFit, EveryNoticeAndQuestionFitsItsPanel) {
    const std::pair<const char*, const char*> alerts[] = {
        {"Shop Closed", "No store is connected on this machine."},
        {"Notice", "This level could not be read."},
        {"Notice", "This level does not exist."},
        {"Notice", "Already Purchased."},
    };
    // A new popup for each pair, so no text carries over from the case before; the body doubles as
    // the label in a failure message.
    for (const auto& [title, body] : alerts) {
        Engine::GameObject* o = world.Instantiate(Game::Popups::AlertPopup::TEMPLATE_PATH);
        ASSERT_NE(o, nullptr);
        auto* alert = o->GetComponent<Game::Popups::AlertPopup>();
        alert->SetTitle(title);
        alert->SetText(body);
        ExpectFits(*o, body);
    }
    for (const char* title : {"+15,000 coins", "Captain's Hoard", "Deckhand's Chest"}) {
        Engine::GameObject* o = world.Instantiate(Game::Popups::ConfirmPopup::TEMPLATE_PATH);
        ASSERT_NE(o, nullptr);
        // The callback is null because nothing here presses Buy; the question is built just to be
        // measured.
        o->GetComponent<Game::Popups::ConfirmPopup>()->Ask(title, Core::SandboxPurchaseStore::CONFIRMATION, "Buy",
                                                           nullptr);
        ExpectFits(*o, title);
    }
}

TEST_F(PopupTextFit, TheAchievementsFitAtTheirLongest) {
    Engine::GameObject* o = world.Instantiate(Game::Popups::AchievementsPopup::TEMPLATE_PATH);
    ASSERT_NE(o, nullptr);
    auto* popup = o->GetComponent<Game::Popups::AchievementsPopup>();
    // The longest name allowed is filled with W, a very wide letter in a proportional font, so
    // real names of that length should come out narrower. Both names go through the same popup,
    // overwriting the text before.
    for (const std::string& player : {std::string("Captain ") + std::string(Core::ServicesSettings::kMaxPlayerName, 'W'),
                                      std::string("Not signed in")}) {
        popup->playerText->text = player;
        for (auto& row : popup->rows) row.progress->text = "28 Sep 2026";
        ExpectFits(*o, player);
    }
}

TEST_F(PopupTextFit, EveryShippedPromotionFitsTheNativeBanner) {
    for (const Core::HousePromotion& ad : Core::HousePromotions::Shipped().natives) {
        Engine::GameObject* o = world.Instantiate(Core::NativeAdBinder::TEMPLATE_PATH);
        ASSERT_NE(o, nullptr);
        auto* binder = o->GetComponent<Core::NativeAdBinder>();
        binder->headlineText->text = ad.headline;
        // Wraps at the body label's own width and font size, so the lines measured below are
        // broken as this banner would need them.
        const auto lines = Core::UiKit::WrapText(ad.body, binder->bodyText->gameObject().GetComponent<Engine::RectTransform>()->sizeDelta.x,
                                                 binder->bodyText->fontSize, 2);
        binder->bodyText->text = lines[0];
        // The second label is cleared for a one-line body, and ExpectFits then passes over it.
        binder->bodySecondLine->text = lines.size() > 1 ? lines[1] : "";
        binder->callToActionText->text = ad.callToAction;
        ExpectFits(*o, ad.headline);
    }
}

TEST_F(PopupTextFit, EveryShippedPromotionFitsTheBannerAndTheVideo) {
    // The banner's strip and the video panel, as the advertising manager lays them out.
    for (const Core::HousePromotion& p : Core::HousePromotions::Shipped().banners) {
        // Font sizes and widths are literals here, not read from a built banner, so a change to
        // the real layout has to be repeated in these checks.
        EXPECT_LE(Width(p.headline, 26), 420) << p.headline;
        EXPECT_LE(Width(p.body, 19), 420) << p.body;
        EXPECT_LE(Width(p.callToAction, 24), 110) << p.callToAction;
    }
    // Videos and interstitials share one panel and hence one set of limits. The loop holds
    // pointers, so neither list is copied.
    for (const auto* list : {&Core::HousePromotions::Shipped().videos, &Core::HousePromotions::Shipped().interstitials}) {
        for (const Core::HousePromotion& p : *list) {
            EXPECT_LE(Width(p.headline, 34), 540) << p.headline;
            EXPECT_LE(Width(p.body, 24), 540) << p.body;
        }
    }
}
