/*
 * Keeps the coin balance, star balance and star price in the protected settings store, with no
 * copy held here. Each change reads the stored value, computes the total in a wider type, writes
 * it back and only then tells the listeners, so a listener that reads the store finds the new
 * value.
 */
#include <algorithm>
#include <limits>

#include "core/ProtectedSettingsStore.h"
#include "game/common/profile/CoinsSystem.h"
#include "game/common/profile/StarSystem.h"

namespace Veldane::Game::Common {

using Core::ProtectedSettingsStore;

namespace {
// Totals are worked out wide and kept within an int: a balance at the top of the range stays
// there rather than wrapping round to a negative one.
int ClampToInt(long long value) {
    return static_cast<int>(
        std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
}  // namespace

int CoinsSystem::Coins() const {
    return ProtectedSettingsStore::GetInt(COINS_KEY);
}

void CoinsSystem::BuyCoins(int amount) {
    const int total = ClampToInt(static_cast<long long>(Coins()) + amount);
    ProtectedSettingsStore::SetInt(COINS_KEY, total);
    onCoinsUpdated.Invoke(total);
}

void CoinsSystem::SpendCoins(int amount) {
    // Stops at zero and reports no shortfall: spending 50 from 30 leaves 0. A caller that must
    // refuse the purchase has to compare with Coins() first.
    const int total = ClampToInt(std::max(0LL, static_cast<long long>(Coins()) - amount));
    ProtectedSettingsStore::SetInt(COINS_KEY, total);
    onCoinsUpdated.Invoke(total);
}

void StarSystem::GetStarData(int& numStar, int& numStarPrice) const {
    numStar = ProtectedSettingsStore::GetInt(STAR_KEY);
    numStarPrice = ProtectedSettingsStore::GetInt(STAR_PRICE_KEY);
}

void StarSystem::AddStar(int amount) {
    const int stars = ClampToInt(static_cast<long long>(ProtectedSettingsStore::GetInt(STAR_KEY)) + amount);
    ProtectedSettingsStore::SetInt(STAR_KEY, stars);
    onStarUpdated.Invoke(stars, ProtectedSettingsStore::GetInt(STAR_PRICE_KEY));
}

void StarSystem::SpendStar() {
    int price = ProtectedSettingsStore::GetInt(STAR_PRICE_KEY);
    const int stars =
        ClampToInt(std::max(0LL, static_cast<long long>(ProtectedSettingsStore::GetInt(STAR_KEY)) - price));
    ProtectedSettingsStore::SetInt(STAR_KEY, stars);
    // The star was paid for at the old price; doubling applies to the next one and stops once the
    // price has reached maxStarPrice. With 5 stars and a price of 2, 3 stars remain and the
    // listeners receive 3 and 4.
    if (price < maxStarPrice) {
        price = ClampToInt(2LL * price);
        ProtectedSettingsStore::SetInt(STAR_PRICE_KEY, price);
    }
    onStarUpdated.Invoke(stars, price);
}

}  // namespace Veldane::Game::Common
