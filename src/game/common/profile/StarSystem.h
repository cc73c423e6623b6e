#pragma once
#include "core/CallbackList.h"
#include "engine/Component.h"

namespace Veldane::Game::Common {

// Adds and spends stars, doubles the star-box price, and tells listeners (stars, price).
class StarSystem : public Engine::Component {
public:
    static constexpr const char* STAR_KEY = "num_stars";
    static constexpr const char* STAR_PRICE_KEY = "num_star_price";

    StarSystem() { SetReceivesUpdates(false); }

    void GetStarData(int& numStar, int& numStarPrice) const;
    void AddStar(int amount);
    // Pays one star box: stars drop by the price (never below 0) and the price doubles while it is
    // below the maximum; the doubling itself is not capped.
    void SpendStar();
    void SetMaxStarPrice(int value) { maxStarPrice = value; }

    int Subscribe(Core::CallbackList<int, int>::Callback callback) { return onStarUpdated.Subscribe(std::move(callback)); }
    void Unsubscribe(int token) { onStarUpdated.Unsubscribe(token); }

    Core::CallbackList<int, int> onStarUpdated;
    int maxStarPrice = 0;
};

}  // namespace Veldane::Game::Common
