/*
 * Models playback by the clock alone: a play works out when its clip will end and appends an entry
 * to one shared log, which the count functions search. Muted plays are logged and counted too, and
 * entries pile up until Clear.
 */
#include "audio/sound_source.h"

#include <algorithm>

#include "engine/scene_object.h"
#include "engine/time.h"

namespace {
std::string SourceName(const SoundSource& s) { return s.label.empty() ? s.sceneObject().name() : s.label; }
}  // namespace

void SoundSource::Play() {
    if (!clip) return;
    // Copied here, so changing loop later has no effect on isPlaying until the next Play or Stop.
    loopingNow = loop;
    playingUntilMicros = Time::TimeMicros() + Time::ToMicros(clip->Length());
    SoundLog::Entries().push_back({SourceName(*this), clip->name, mute, loop});
}

void SoundSource::PlayOneShot(const AudioClipPtr& oneShot) {
    if (!oneShot) return;
    // A one-shot can only extend the end time: with 3 s left, a 1 s clip leaves 3 s and a 5 s clip
    // makes it 5.
    playingUntilMicros = std::max(playingUntilMicros, Time::TimeMicros() + Time::ToMicros(oneShot->Length()));
    SoundLog::Entries().push_back({SourceName(*this), oneShot->name, mute, false});
}

void SoundSource::Stop() {
    loopingNow = false;
    playingUntilMicros = 0;
}

bool SoundSource::isPlaying() const { return loopingNow || Time::TimeMicros() < playingUntilMicros; }

std::vector<SoundLog::Entry>& SoundLog::Entries() {
    static std::vector<Entry> entries;
    return entries;
}

int SoundLog::Count(const std::string& clipName) {
    return static_cast<int>(std::count_if(Entries().begin(), Entries().end(), [&](const Entry& e) { return e.clip == clipName; }));
}

int SoundLog::CountOn(const std::string& source, const std::string& clipName) {
    return static_cast<int>(std::count_if(Entries().begin(), Entries().end(),
                                          [&](const Entry& e) { return e.source == source && e.clip == clipName; }));
}
