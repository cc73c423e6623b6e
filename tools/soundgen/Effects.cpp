/*
 * Gathers the recipes of three groups into one list, looks them up by name and renders one into a
 * levelled mono clip.
 */
#include "Effects.h"

namespace Veldane::Tools::Soundgen {

const std::vector<EffectRecipe>& EffectRecipes() {
    static const std::vector<EffectRecipe> recipes = [] {
        std::vector<EffectRecipe> all;
        AddBoardEffects(all);
        AddBlockEffects(all);
        AddInterfaceEffects(all);
        return all;
    }();
    return recipes;
}

const EffectRecipe* FindEffect(std::string_view name) {
    // The list is built once and not changed afterwards, so the returned pointer stays valid until
    // the program exits.
    for (const EffectRecipe& r : EffectRecipes())
        if (r.name == name) return &r;
    return nullptr;
}

Clip MakeEffect(const EffectRecipe& recipe) {
    Clip clip;
    clip.channels = 1;
    Rng rng(SeedFromName(recipe.name));
    recipe.make(clip.samples, rng);
    Finish(clip.samples, recipe.peakDb);
    return clip;
}

}  // namespace Veldane::Tools::Soundgen
