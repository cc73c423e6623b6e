#pragma once
#include <string>
#include <vector>

namespace Veldane::Core {

// One of the game's own promotions, as the house networks serve it.
struct HousePromotion {
    std::string image;  // sprite name of the main picture
    std::string icon;   // native adverts: the small square picture
    std::string logo;   // native adverts: the advert mark
    std::string headline;
    std::string body;
    std::string callToAction;
    std::string action;  // what a press does: "shop" opens the coin shop, "none" nothing more
};

// The promotions of "Data/HousePromotions": banners, reward videos, between-levels adverts and
// native adverts. A missing or broken file leaves one built-in promotion of each kind.
struct HousePromotions {
    std::vector<HousePromotion> banners;
    std::vector<HousePromotion> videos;
    std::vector<HousePromotion> interstitials;
    std::vector<HousePromotion> natives;

    static constexpr const char* RESOURCE_PATH = "Data/HousePromotions";
    // Loaded once, on first use.
    static const HousePromotions& Shipped();
    // Reads `text`; entries that cannot be read are left out, with a message in `problems`.
    static HousePromotions Parse(const std::string& text, std::vector<std::string>& problems);
};

}  // namespace Veldane::Core
