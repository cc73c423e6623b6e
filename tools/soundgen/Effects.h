#pragma once
#include <string_view>
#include <vector>

#include "Dsp.h"

namespace Veldane::Tools::Soundgen {

// How one sound effect is made: a synthesis routine and the peak it is levelled to.
struct EffectRecipe {
    std::string_view name;
    void (*make)(Mono& out, Rng& rng);
    double peakDb = -3.0;
};

// Every effect the generator knows, board, block and interface sounds together.
const std::vector<EffectRecipe>& EffectRecipes();
const EffectRecipe* FindEffect(std::string_view name);

// Runs the recipe with its own seeded noise and levels the result.
Clip MakeEffect(const EffectRecipe& recipe);

// Each group of effects lives in its own source file and adds itself here.
void AddBoardEffects(std::vector<EffectRecipe>& out);
void AddBlockEffects(std::vector<EffectRecipe>& out);
void AddInterfaceEffects(std::vector<EffectRecipe>& out);

}  // namespace Veldane::Tools::Soundgen
