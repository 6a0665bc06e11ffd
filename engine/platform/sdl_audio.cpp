#include "engine/platform/sdl_audio.h"

#include <dlfcn.h>

#include <cstring>

#include "engine/log.h"

namespace {
void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// Without a sound card ALSA prints a dozen lines of its own to stderr while SDL looks for a
// device. Its error handler is set in the copy of the library that SDL loads, which this handle
// keeps loaded; the one warning below says what happened instead.
void QuietAlsa() {
    static void* alsa = [] {
        void* lib = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
        if (!lib) return lib;
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        using SetHandler = int (*)(Handler);
        if (auto set = reinterpret_cast<SetHandler>(dlsym(lib, "snd_lib_error_set_handler"))) set(&IgnoreAlsaMessage);
        return lib;
    }();
    (void)alsa;
}
}  // namespace

SdlAudio::SdlAudio() {
    QuietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning("Audio: no sound ({})", SDL_GetError());
        return;
    }
    audioStarted = true;
    SDL_AudioSpec want{}, have{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudio::Callback;
    want.userdata = this;
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device) {
        Log::Warning("Audio: no sound device ({}); playing on without sound", SDL_GetError());
        return;
    }
    SDL_PauseAudioDevice(device, 0);
}

SdlAudio::~SdlAudio() {
    if (device) SDL_CloseAudioDevice(device);
    if (audioStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::Callback(void* userdata, Uint8* stream, int bytes) {
    auto* self = static_cast<SdlAudio*>(userdata);
    auto* out = reinterpret_cast<float*>(stream);
    int frames = bytes / static_cast<int>(sizeof(float) * 2);
    std::memset(stream, 0, static_cast<size_t>(bytes));
    if (self->source) self->source(out, frames);
}

void SdlAudio::SetSource(Source s) {
    WithLock([&] { source = std::move(s); });
}

void SdlAudio::Pause(bool paused) {
    if (device) SDL_PauseAudioDevice(device, paused ? 1 : 0);
}

void SdlAudio::WithLock(const std::function<void()>& change) {
    if (!device) {
        change();
        return;
    }
    SDL_LockAudioDevice(device);
    change();
    SDL_UnlockAudioDevice(device);
}
