#include "engine/audio/sdl_sound_player.h"

#include <SDL.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cmath>
#include <vector>

#include "engine/audio/mixer_library.h"
#include "engine/audio/wav_file.h"
#include "engine/base/background_work.h"

namespace engine {
namespace {

bool deviceOpen = false;

// Only called once a device is open, which needs the library loaded.
const MixerLibrary& Mixer() {
    return **MixerLibrary::Get();
}

}  // namespace

void SdlSoundPlayer::ChunkDeleter::operator()(Mix_Chunk* chunk) const {
    Mixer().freeChunk(chunk);
}

SdlSoundPlayer::SdlSoundPlayer(OpenKey, std::shared_ptr<const SoundBank> bank, AudioLog log)
    : SoundPlayer(std::move(bank), std::move(log)) {}

Result<void> SdlSoundPlayer::OpenDevice(int sampleRate) {
    if (deviceOpen) return Error{"audio: the mixer device is already open"};
    const Result<const MixerLibrary*> mixer = MixerLibrary::Get();
    if (!mixer) return Error{mixer.error()};
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return Error{std::string("audio: SDL audio init failed: ") + SDL_GetError()};
    // No format changes allowed: SDL converts to the hardware's format, so clips stay as synthesised.
    constexpr int CHUNK_FRAMES = 512;
    if ((*mixer)->openAudioDevice(sampleRate, AUDIO_S16SYS, PcmClip::CHANNELS, CHUNK_FRAMES, nullptr, 0) !=
        0) {
        const std::string reason = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return Error{"audio: cannot open the mixer: " + reason};
    }
    deviceOpen = true;
    (*mixer)->allocateChannels(CHANNELS);
    return {};
}

Result<std::unique_ptr<SdlSoundPlayer>> SdlSoundPlayer::Open(std::shared_ptr<const SoundBank> bank,
                                                             AudioLog log) {
    if (Result<void> opened = OpenDevice(bank->SampleRate()); !opened) return Error{opened.error()};
    auto player = std::make_unique<SdlSoundPlayer>(OpenKey{}, std::move(bank), std::move(log));
    Result<ChunkMap> loaded = LoadChunks(player->Bank());
    if (!loaded) return Error{loaded.error()};
    player->chunks_ = std::move(*loaded);
    player->ApplyVolumes(player->IsMuteAll(), player->MusicVolume());
    return player;
}

Result<std::unique_ptr<SdlSoundPlayer>> SdlSoundPlayer::OpenSynthesisingInBackground(AudioLog log) {
    if (Result<void> opened = OpenDevice(SoundBank::DEFAULT_SAMPLE_RATE); !opened)
        return Error{opened.error()};
    // The names are the catalogue Play checks against; the sound itself arrives with the chunks.
    auto player = std::make_unique<SdlSoundPlayer>(OpenKey{}, SoundBank::NamesOnly(), std::move(log));
    player->pendingChunks_ = StartInBackground([] {
        // The mixer keeps its own copy of every clip, so the synthesised samples are the worker's
        // alone and go when it ends; the trim hands their pages, and the WAV images', back to the
        // system rather than leaving them in this thread's arena for the rest of the run.
        Result<ChunkMap> chunks = LoadChunks(SoundBank::Synthesise());
#if defined(__GLIBC__)
        malloc_trim(0);
#endif
        return chunks;
    });
    player->ApplyVolumes(player->IsMuteAll(), player->MusicVolume());
    return player;
}

SdlSoundPlayer::~SdlSoundPlayer() {
    // The worker loads chunks into the open mixer: it must finish before the device closes.
    if (pendingChunks_.valid()) pendingChunks_.wait();
    pendingChunks_ = {};
    Mixer().haltChannel(-1);
    chunks_.clear();
    Mixer().closeAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    deviceOpen = false;
}

Result<SdlSoundPlayer::ChunkMap> SdlSoundPlayer::LoadChunks(const SoundBank& bank) {
    ChunkMap chunks;
    for (const std::string& name : bank.Names()) {
        if (bank.Find(name)->Empty()) return Error{"audio: clip \"" + name + "\" has no sound rendered"};
        // Loading through a WAV image lets the mixer convert should the device differ from the clip.
        const std::vector<uint8_t> wav = EncodeWav(*bank.Find(name));
        SDL_RWops* stream = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
        Mix_Chunk* chunk = stream != nullptr ? Mixer().loadWavStream(stream, 1) : nullptr;
        if (chunk == nullptr) return Error{"audio: cannot load clip \"" + name + "\": " + Mix_GetError()};
        chunks.emplace(name, ChunkPtr(chunk));
    }
    return chunks;
}

void SdlSoundPlayer::TakeLoadedChunks() {
    if (!pendingChunks_.valid()) return;
    Result<ChunkMap> loaded = pendingChunks_.get();
    if (loaded)
        chunks_ = std::move(*loaded);
    else
        Log(loaded.error() + "; playing without sound");
}

int SdlSoundPlayer::PlayingCount() const {
    return Mixer().playing(-1);
}

void SdlSoundPlayer::StartClip(std::string_view clipName, const PcmClip&) {
    TakeLoadedChunks();
    const auto it = chunks_.find(clipName);
    if (it == chunks_.end()) return;
    constexpr int NO_TIME_LIMIT = -1;
    int channel = Mixer().playChannelTimed(-1, it->second.get(), 0, NO_TIME_LIMIT);
    if (channel < 0) {
        // Every channel busy: the oldest effect is the least missed.
        const int oldest = Mixer().groupOldest(-1);
        if (oldest >= 0) {
            Mixer().haltChannel(oldest);
            channel = Mixer().playChannelTimed(oldest, it->second.get(), 0, NO_TIME_LIMIT);
        }
    }
    if (channel < 0 && !reportedPlayFailure_) {
        reportedPlayFailure_ = true;
        Log("cannot play \"" + std::string(clipName) + "\": " + Mix_GetError());
    }
}

void SdlSoundPlayer::StopClips() {
    Mixer().haltChannel(-1);
}

void SdlSoundPlayer::ApplyVolumes(bool muted, float musicVolume) {
    Mixer().volume(-1, muted ? 0 : MIX_MAX_VOLUME);
    Mixer().volumeMusic(muted ? 0 : static_cast<int>(std::lround(musicVolume * MIX_MAX_VOLUME)));
}

}  // namespace engine
