/*
 * Keeps coin and star balances in the protected settings store, with no copy held here. Each
 * change reads the stored number, writes the new one and then raises its event, so a listener that
 * reads the balance back gets the updated figure.
 */
#include <algorithm>

#include "core/ProtectedSettingsStore.h"
#include "game/common/CoinsSystem.h"
#include "game/common/StarSystem.h"

namespace Veldane::Game::Common {

using Core::ProtectedSettingsStore;

int CoinsSystem::Coins() const { return ProtectedSettingsStore::GetInt(COINS_KEY); }

void CoinsSystem::BuyCoins(int amount) {
    const int total = Coins() + amount;
    ProtectedSettingsStore::SetInt(COINS_KEY, total);
    onCoinsUpdated.Invoke(total);
}

void CoinsSystem::SpendCoins(int amount) {
    // Floored at zero: spending 80 from 50 stores 0, not -30.
    const int total = std::max(0, Coins() - amount);
    ProtectedSettingsStore::SetInt(COINS_KEY, total);
    onCoinsUpdated.Invoke(total);
}

void StarSystem::GetStarData(int& numStar, int& numStarPrice) const {
    numStar = ProtectedSettingsStore::GetInt(STAR_KEY);
    numStarPrice = ProtectedSettingsStore::GetInt(STAR_PRICE_KEY);
}

void StarSystem::AddStar(int amount) {
    const int stars = ProtectedSettingsStore::GetInt(STAR_KEY) + amount;
    ProtectedSettingsStore::SetInt(STAR_KEY, stars);
    onStarUpdated.Invoke(stars, ProtectedSettingsStore::GetInt(STAR_PRICE_KEY));
}

void StarSystem::SpendStar() {
    int price = ProtectedSettingsStore::GetInt(STAR_PRICE_KEY);
    const int stars = std::max(0, ProtectedSettingsStore::GetInt(STAR_KEY) - price);
    ProtectedSettingsStore::SetInt(STAR_KEY, stars);
    // The stars were charged at the old price; the event carries the new one. With 10 stars, price
    // 4 and a higher maxStarPrice, 6 stars remain and the next price is 8.
    if (price < maxStarPrice) {
        price *= 2;
        ProtectedSettingsStore::SetInt(STAR_PRICE_KEY, price);
    }
    onStarUpdated.Invoke(stars, price);
}

}  // namespace Veldane::Game::Common
