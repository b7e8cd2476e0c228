/*
 * Renders one PCM clip for each sound recipe and stores it under the recipe's name for lookup.
 * Shared and NamesOnly each build their bank on first call and hand out the same read-only pointer
 * afterwards. A names-only bank answers Find with an empty clip, so unknown names are still told
 * apart from known ones.
 */
#include "engine/audio/sound_bank.h"

#include <cassert>

#include "engine/audio/sound_recipes.h"

namespace engine {

SoundBank SoundBank::Synthesise(int sampleRate) {
    assert(sampleRate >= 8000 && "sound bank sample rate too low");
    SoundBank bank;
    bank.sampleRate_ = sampleRate;
    for (const SoundRecipe& recipe : SoundRecipes()) {
        PcmClip clip = recipe.render(sampleRate, recipe.variant);
        assert(!clip.Empty() && "a sound recipe rendered silence");
        // emplace keeps the earlier clip when a name repeats, so without the assert the later
        // recipe would vanish unnoticed.
        const bool added = bank.clips_.emplace(std::string(recipe.name), std::move(clip)).second;
        assert(added && "two sound recipes share a clip name");
        (void)added;
    }
    return bank;
}

std::shared_ptr<const SoundBank> SoundBank::Shared() {
    // Initialising a local static is thread-safe: callers that arrive during synthesis wait for
    // it.
    static const std::shared_ptr<const SoundBank> shared = std::make_shared<const SoundBank>(Synthesise());
    return shared;
}

std::shared_ptr<const SoundBank> SoundBank::NamesOnly() {
    static const std::shared_ptr<const SoundBank> namesOnly = [] {
        auto bank = std::make_shared<SoundBank>();
        for (const SoundRecipe& recipe : SoundRecipes())
            bank->clips_.emplace(std::string(recipe.name), PcmClip{});
        return std::shared_ptr<const SoundBank>(std::move(bank));
    }();
    return namesOnly;
}

const PcmClip* SoundBank::Find(std::string_view name) const {
    const auto it = clips_.find(name);
    // The pointer refers into the map, so it is valid for as long as the bank lives.
    return it == clips_.end() ? nullptr : &it->second;
}

std::vector<std::string> SoundBank::Names() const {
    std::vector<std::string> names;
    names.reserve(clips_.size());
    for (const auto& [name, clip] : clips_) names.push_back(name);
    return names;
}

}  // namespace engine
