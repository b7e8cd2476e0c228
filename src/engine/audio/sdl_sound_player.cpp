#include "engine/audio/sdl_sound_player.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <vector>

#include "engine/audio/wav_file.h"

namespace engine {
namespace {

bool deviceOpen = false;

}  // namespace

void SdlSoundPlayer::ChunkDeleter::operator()(Mix_Chunk* chunk) const {
    Mix_FreeChunk(chunk);
}

SdlSoundPlayer::SdlSoundPlayer(OpenKey, std::shared_ptr<const SoundBank> bank, AudioLog log)
    : SoundPlayer(std::move(bank), std::move(log)) {}

Result<std::unique_ptr<SdlSoundPlayer>> SdlSoundPlayer::Open(std::shared_ptr<const SoundBank> bank,
                                                             AudioLog log) {
    if (deviceOpen) return Error{"audio: the mixer device is already open"};
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return Error{std::string("audio: SDL audio init failed: ") + SDL_GetError()};
    // No format changes allowed: SDL converts to the hardware's format, so clips stay as synthesised.
    constexpr int CHUNK_FRAMES = 1024;
    if (Mix_OpenAudioDevice(bank->SampleRate(), AUDIO_S16SYS, PcmClip::CHANNELS, CHUNK_FRAMES, nullptr, 0) !=
        0) {
        const std::string reason = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return Error{"audio: cannot open the mixer: " + reason};
    }
    deviceOpen = true;
    Mix_AllocateChannels(CHANNELS);

    auto player = std::make_unique<SdlSoundPlayer>(OpenKey{}, std::move(bank), std::move(log));
    if (Result<void> loaded = player->LoadChunks(); !loaded) return Error{loaded.error()};
    player->ApplyVolumes(player->IsMuteAll(), player->MusicVolume());
    return player;
}

SdlSoundPlayer::~SdlSoundPlayer() {
    Mix_HaltChannel(-1);
    chunks_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    deviceOpen = false;
}

Result<void> SdlSoundPlayer::LoadChunks() {
    for (const std::string& name : Bank().Names()) {
        if (Bank().Find(name)->Empty()) return Error{"audio: clip \"" + name + "\" has no sound rendered"};
        // Loading through a WAV image lets the mixer convert should the device differ from the clip.
        const std::vector<uint8_t> wav = EncodeWav(*Bank().Find(name));
        SDL_RWops* stream = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
        Mix_Chunk* chunk = stream != nullptr ? Mix_LoadWAV_RW(stream, 1) : nullptr;
        if (chunk == nullptr) return Error{"audio: cannot load clip \"" + name + "\": " + Mix_GetError()};
        chunks_.emplace(name, ChunkPtr(chunk));
    }
    return {};
}

int SdlSoundPlayer::PlayingCount() const {
    return Mix_Playing(-1);
}

void SdlSoundPlayer::StartClip(std::string_view clipName, const PcmClip&) {
    const auto it = chunks_.find(clipName);
    if (it == chunks_.end()) return;
    int channel = Mix_PlayChannel(-1, it->second.get(), 0);
    if (channel < 0) {
        // Every channel busy: the oldest effect is the least missed.
        const int oldest = Mix_GroupOldest(-1);
        if (oldest >= 0) {
            Mix_HaltChannel(oldest);
            channel = Mix_PlayChannel(oldest, it->second.get(), 0);
        }
    }
    if (channel < 0 && !reportedPlayFailure_) {
        reportedPlayFailure_ = true;
        Log("cannot play \"" + std::string(clipName) + "\": " + Mix_GetError());
    }
}

void SdlSoundPlayer::StopClips() {
    Mix_HaltChannel(-1);
}

void SdlSoundPlayer::ApplyVolumes(bool muted, float musicVolume) {
    Mix_Volume(-1, muted ? 0 : MIX_MAX_VOLUME);
    Mix_VolumeMusic(muted ? 0 : static_cast<int>(std::lround(musicVolume * MIX_MAX_VOLUME)));
}

}  // namespace engine
