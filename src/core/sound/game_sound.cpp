#include "core/sound/game_sound.h"

#include "core/platform/core_services.h"
#include "core/sound/string_enum.h"

namespace {

engine::SoundPlayer* Player() {
    return core::Services().soundPlayer.get();
}

}  // namespace

void GameSound::Play(SOUND_TYPE type) {
    if (const auto clip = StringEnum::GetStringValue(type)) PlayClip(*clip);
}

void GameSound::PlayClip(std::string_view clipName) {
    if (engine::SoundPlayer* player = Player()) player->Play(clipName);
}

void GameSound::StopAllEffects() {
    if (engine::SoundPlayer* player = Player()) player->StopAllEffects();
}

void GameSound::ToggleMuteAll() {
    if (engine::SoundPlayer* player = Player()) player->ToggleMuteAll();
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
