/*
 * Forwards sound requests to the player held by the services, looked up afresh on each call and
 * skipped when there is none. The mute switch is also written to the preference store, from which
 * it can be restored later.
 */
#include "core/sound/game_sound.h"

#include "core/log.h"
#include "core/platform/core_services.h"
#include "core/sound/string_enum.h"

namespace core {

namespace {

engine::SoundPlayer* Player() {
    return core::Services().soundPlayer.get();
}

}  // namespace

void GameSound::Play(SOUND_TYPE type) {
    // A type without a clip name plays nothing.
    if (const auto clip = StringEnum::GetStringValue(type)) PlayClip(*clip);
}

void GameSound::PlayClip(std::string_view clipName) {
    if (engine::SoundPlayer* player = Player()) player->Play(clipName);
}

void GameSound::StopAllEffects() {
    if (engine::SoundPlayer* player = Player()) player->StopAllEffects();
}

void GameSound::SetMuteAll(bool muted) {
    // The player is switched first, so the change takes effect now even with no store or a failed
    // save.
    if (engine::SoundPlayer* player = Player()) player->SetMuteAll(muted);
    core::PreferenceStore* store = core::Services().preferences.get();
    if (store == nullptr) return;
    store->SetInt(KEY_SOUND_MUTED, muted ? 1 : 0);
    // Save commits every pending preference change, not just this one.
    if (auto saved = store->Save(); !saved) {
        core::Log(core::LogLevel::Warning, "GameSound", "could not store the mute switch: " + saved.error());
    }
}

void GameSound::ToggleMuteAll() {
    SetMuteAll(!IsMuteAll());
}

void GameSound::RestoreMuteAll() {
    const core::PreferenceStore* store = core::Services().preferences.get();
    // Only a stored 1 mutes; a missing store or entry means unmuted. Nothing is written back here.
    const bool muted = store != nullptr && store->GetInt(KEY_SOUND_MUTED, 0) == 1;
    if (engine::SoundPlayer* player = Player()) player->SetMuteAll(muted);
}

bool GameSound::IsMuteAll() {
    engine::SoundPlayer* player = Player();
    return player != nullptr && player->IsMuteAll();
}

void GameSound::SetMusicVolume(float volume) {
    if (engine::SoundPlayer* player = Player()) player->SetMusicVolume(volume);
}

void GameSound::SetEffectsEnabled(bool enabled) {
    if (engine::SoundPlayer* player = Player()) player->SetEffectsEnabled(enabled);
}

}  // namespace core
