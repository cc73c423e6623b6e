/*
 * Models playback as arithmetic on a clock instead of producing sound. Play and PlayMusic store a
 * clip with its start time, and later queries compare that time plus the clip's length with Now(),
 * so nothing has to tick or be told that a sound ended. Effects live in a fixed set of voice slots
 * addressed by packed ids, while music has its own single track. Calls that change playback also
 * append to a log, which the counting and listing methods read.
 */
#include "engine/headless/NullAudio.h"

#include <algorithm>

#include "engine/World.h"

namespace Veldane::Engine {
namespace {

// A voice id packs the voice's slot (low 8 bits) with the generation of its current sound.
constexpr uint32_t kSlotBits = 8;
// Ids hold the slot plus one, so the low byte runs from 1 to 255 and a zero there names no voice.
constexpr uint32_t kSlotMask = (1u << kSlotBits) - 1;

double WorldClock() {
    const World* world = World::Current();
    return world ? world->time().realtimeSinceStartup : 0.0;
}

}  // namespace

// The voice count is held to 1..255 so that slot plus one fits in the id's low byte.
NullAudio::NullAudio(int voiceCount_) : clock(WorldClock) {
    voices.resize(static_cast<size_t>(std::clamp(voiceCount_, 1, static_cast<int>(kSlotMask))));
}

// An empty function brings back the world's clock, so Now() never calls an empty std::function,
// which would throw.
void NullAudio::SetClock(std::function<double()> c) {
    clock = c ? std::move(c) : std::function<double()>(WorldClock);
}

double NullAudio::Now() const {
    return clock();
}

const AudioClip* NullAudio::AddClip(const std::string& name, float lengthSeconds) {
    return AdoptClip(std::make_unique<AudioClip>(name, lengthSeconds, std::string()));
}

// A file whose header cannot be read still yields a clip, of length 0: played without looping, it
// counts as ended at once.
std::unique_ptr<AudioClip> NullAudio::OpenClip(const std::string& name, const std::string& path) {
    WavInfo info;
    const float length = ReadWavInfo(path, info) ? static_cast<float>(info.seconds()) : 0.0f;
    return std::make_unique<AudioClip>(name, length, path);
}

void NullAudio::Record(Call::Kind kind, const AudioClip* clip, float value, bool loop, VoiceId voice) {
    log.push_back({kind, clip ? clip->name() : std::string(), Now(), value, loop, voice});
}

// An ended voice keeps its clip pointer until the slot is reused, so the clip alone does not show
// that it is playing.
bool NullAudio::VoiceAlive(const Voice& v) const {
    return v.clip && (v.loop || Now() < v.start + v.clip->length());
}

// Id 513 is 2 * 256 + 1: slot 0, generation 2. A zero low byte wraps to a huge unsigned slot,
// which the size check turns away. The generation must match as well, so an old id cannot reach
// the sound that took over its slot.
int NullAudio::SlotOf(VoiceId id) const {
    if (id == kNoVoice) return -1;
    const uint32_t slot = (id & kSlotMask) - 1;
    if (slot >= voices.size()) return -1;
    const Voice& v = voices[slot];
    return v.generation == (id >> kSlotBits) && VoiceAlive(v) ? static_cast<int>(slot) : -1;
}

const NullAudio::Voice* NullAudio::Find(VoiceId id) const {
    const int slot = SlotOf(id);
    return slot < 0 ? nullptr : &voices[static_cast<size_t>(slot)];
}

// Takes the lowest slot whose voice has ended. The first sound in slot 0 gets generation 1 and id
// 257; once it ends, the next one there gets 513, and 257 is stale from then on.
VoiceId NullAudio::Play(const AudioClip& clip, float volume, bool loop) {
    if (!Owns(clip)) return kNoVoice;
    for (size_t slot = 0; slot < voices.size(); ++slot) {
        Voice& v = voices[slot];
        if (VoiceAlive(v)) continue;
        // The old generation is read before the assignment replaces it, and is masked to 24 bits
        // so that the shift into the id loses nothing.
        v = {&clip, Now(), std::clamp(volume, 0.0f, 1.0f), loop,
             (v.generation + 1) & (0xFFFFFFFFu >> kSlotBits)};
        const VoiceId id = (v.generation << kSlotBits) | static_cast<uint32_t>(slot + 1);
        Record(Call::Kind::Play, &clip, v.volume, loop, id);
        return id;
    }
    Record(Call::Kind::Play, &clip, volume, loop, kNoVoice);  // recorded even when no voice was free
    return kNoVoice;
}

// The call is logged before the clip is cleared, while its name can still be had; a stale id is
// logged with an empty name.
void NullAudio::Stop(VoiceId id) {
    const int slot = SlotOf(id);
    Voice* v = slot < 0 ? nullptr : &voices[static_cast<size_t>(slot)];
    Record(Call::Kind::Stop, v ? v->clip : nullptr, 0.0f, false, id);
    if (v) v->clip = nullptr;
}

// Clears the effect voices only; music keeps playing.
void NullAudio::StopAll() {
    Record(Call::Kind::StopAll, nullptr);
    for (Voice& v : voices) v.clip = nullptr;
}

// The log keeps the volume as asked for, while the voice gets the clamped one.
void NullAudio::SetVolume(VoiceId id, float volume) {
    const int slot = SlotOf(id);
    Voice* v = slot < 0 ? nullptr : &voices[static_cast<size_t>(slot)];
    Record(Call::Kind::SetVolume, v ? v->clip : nullptr, volume, false, id);
    if (v) v->volume = std::clamp(volume, 0.0f, 1.0f);
}

bool NullAudio::IsPlaying(VoiceId id) const {
    return Find(id) != nullptr;
}

const AudioClip* NullAudio::ClipOf(VoiceId id) const {
    const Voice* v = Find(id);
    return v ? v->clip : nullptr;
}

float NullAudio::VolumeOf(VoiceId id) const {
    const Voice* v = Find(id);
    return v ? v->volume : 0.0f;
}

// Appends to `out` without clearing it, so the caller must pass an empty vector to get only this
// result.
void NullAudio::PlayingClips(std::vector<const AudioClip*>& out) const {
    for (const Voice& v : voices)
        if (VoiceAlive(v)) out.push_back(v.clip);
}

// Counts requests, including those that found no free voice.
int NullAudio::CountPlays(std::string_view name) const {
    int n = 0;
    for (const Call& c : log) n += c.kind == Call::Kind::Play && c.name == name ? 1 : 0;
    return n;
}

std::vector<std::string> NullAudio::PlayedNames() const {
    std::vector<std::string> names;
    for (const Call& c : log)
        if (c.kind == Call::Kind::Play) names.push_back(c.name);
    return names;
}

// Replaces whatever was playing and resets musicEnd, so a fade begun on the previous track cannot
// cut this one short.
void NullAudio::PlayMusic(const AudioClip& clip, bool loop, float fadeInSeconds) {
    if (!Owns(clip)) return;
    Record(Call::Kind::PlayMusic, &clip, fadeInSeconds, loop);
    music = &clip;
    musicStart = Now();
    musicEnd = -1.0;
    musicLoop = loop;
}

// A second fade can only bring the end forward: a 2 second fade at time 10 ends at 12, and a 5
// second one asked for at 11 leaves it at 12. Negative seconds end the music now.
void NullAudio::FadeOutMusic(float seconds) {
    Record(Call::Kind::FadeOutMusic, CurrentMusic(), seconds);
    if (!IsMusicPlaying()) return;
    const double end = Now() + std::max(seconds, 0.0f);
    musicEnd = musicEnd < 0.0 ? end : std::min(musicEnd, end);
}

void NullAudio::StopMusic() {
    Record(Call::Kind::StopMusic, CurrentMusic());
    music = nullptr;
}

void NullAudio::SetMusicVolume(float volume) {
    musicVolume = std::clamp(volume, 0.0f, 1.0f);
    Record(Call::Kind::SetMusicVolume, CurrentMusic(), musicVolume);
}

void NullAudio::SetMusicPaused(bool paused) {
    musicPaused = paused;
    Record(Call::Kind::SetMusicPaused, CurrentMusic(), paused ? 1.0f : 0.0f);
}

void NullAudio::SetMusicMuted(bool muted) {
    musicMuted = muted;
    Record(Call::Kind::SetMusicMuted, CurrentMusic(), muted ? 1.0f : 0.0f);
}

// Looping music runs until a fade's end passes or StopMusic clears it; other music also ends by
// its own length.
bool NullAudio::IsMusicPlaying() const {
    if (!music) return false;
    const double now = Now();
    if (musicEnd >= 0.0 && now >= musicEnd) return false;
    return musicLoop || now < musicStart + music->length();
}

const AudioClip* NullAudio::CurrentMusic() const {
    return IsMusicPlaying() ? music : nullptr;
}

}  // namespace Veldane::Engine
