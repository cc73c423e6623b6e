#pragma once
#include "core/CallbackList.h"
#include "engine/Component.h"

namespace Veldane::Game::Common {

// Adds and spends coins ("num_coins") and tells listeners the new total.
class CoinsSystem : public Engine::Component {
public:
    static constexpr const char* COINS_KEY = "num_coins";

    CoinsSystem() { SetReceivesUpdates(false); }

    // Every coin gain: purchases, video rewards, win rewards, the star box.
    void BuyCoins(int amount);
    // Never leaves a negative balance; callers check the balance first.
    void SpendCoins(int amount);
    int Coins() const;

    int Subscribe(Core::CallbackList<int>::Callback callback) { return onCoinsUpdated.Subscribe(std::move(callback)); }
    void Unsubscribe(int token) { onCoinsUpdated.Unsubscribe(token); }

    Core::CallbackList<int> onCoinsUpdated;
};

}  // namespace Veldane::Game::Common
