#pragma once

namespace Define {

// Pages the game opens in the browser.
struct Links {
    static constexpr const char* PRIVACY_POLICY = "https://veldane.example/privacy";
    static constexpr const char* MORE_GAMES = "https://veldane.example/more-games";
    static constexpr const char* RATE_GAME = "https://veldane.example/rate";
    static constexpr const char* SOCIAL_PAGE = "https://veldane.example/harbour";
    // The game's store page, sent along when a result is shared.
    static constexpr const char* STORE_PAGE = "https://veldane.example/store";
};

}  // namespace Define
