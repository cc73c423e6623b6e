#pragma once

#include "engine/GameObject.h"
#include "engine/World.h"

namespace Veldane::Core {

// For single-instance services: the first live copy claims `instance` and its object survives
// scene loads; a later copy (every scene brings one) removes its object and answers false.
template <class T>
bool ClaimSingleton(T& self, T*& instance) {
    if (instance && instance != &self) {
        self.world().Destroy(self.gameObject());
        return false;
    }
    instance = &self;
    self.world().DontDestroyOnLoad(self.gameObject());
    return true;
}

}  // namespace Veldane::Core
