// The desktop platform on SDL2: a window (or a software surface off screen), events into the
// game, the world and the interface drawn through SDL_Renderer, the sound device.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "engine/application.h"
#include "engine/assets.h"
#include "engine/camera.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/platform/art_cache.h"
#include "engine/platform/sdl_audio.h"
#include "engine/platform/sdl_draw.h"
#include "engine/platform/svg_raster.h"
#include "engine/screen.h"
#include "engine/sprite.h"
#include "engine/world.h"

namespace {
// The art cache holds a few runs' worth of every scene at the largest window sizes.
constexpr uintmax_t kArtCacheBytes = 512ull << 20;

class SdlPlatform : public Platform {
public:
    explicit SdlPlatform(const PlatformOptions& o) : options(o) { ok = Start(); }
    ~SdlPlatform() override;

    PlatformMode Mode() const override { return options.mode; }
    bool Ok() const override { return ok; }
    bool PollEvents(World& world) override;
    void Draw() override;
    void PrepareScene() override {
        if (draw) draw->PrepareScene();
    }
    bool SaveScreenshot(const std::string& path) override;
    void WaitForNextFrame() override;
    int64_t FrameMicros() override;
    PointerState Pointer() const override { return pointer; }
    bool BackPressed() const override { return backPressed; }
    bool HasAudioDevice() const override { return audio != nullptr; }
    void SetAudioSource(AudioSource source) override {
        if (audio) audio->SetSource(std::move(source));
    }
    void WithAudioLocked(const std::function<void()>& change) override {
        if (audio) audio->WithLock(change);
        else change();
    }
    std::string RendererName() const override { return rendererName; }
    std::optional<WindowState> Window() const override;

private:
    bool Start();
    bool StartWindow();
    bool StartOffscreen();
    void UpdateScreenSize();
    void HandleWindowEvent(const SDL_WindowEvent& e, World& world);
    void SetIcon();
    void ToggleFullscreen();
    Vector2 WindowToOutput(float x, float y) const;

    PlatformOptions options;
    bool ok = false;
    SDL_Window* window = nullptr;
    SDL_Surface* target = nullptr;  // the off-screen picture
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlDraw> draw;
    std::unique_ptr<SdlAudio> audio;
    std::string rendererName;

    PointerState pointer;
    SDL_FingerID primaryFinger = 0;
    bool fingerDown = false;
    bool backPressed = false;
    bool paused = false;
    bool minimised = false;
    bool focused = true;
    bool firstFrameShown = false;

    uint64_t lastCounter = 0;
    uint64_t frameStart = 0;
    // The last size the window had while not full screen, so leaving full screen restores it.
    int windowedWidth = 0;
    int windowedHeight = 0;
};

bool SdlPlatform::Start() {
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // Mouse and touch each arrive once: SDL's copies of one as the other are ignored.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    bool started = options.mode == PlatformMode::Offscreen ? StartOffscreen() : StartWindow();
    if (!started) return false;
    int flags = IMG_INIT_PNG;
    if ((IMG_Init(flags) & flags) != flags) Log::Warning("Platform: SDL_image PNG support: {}", IMG_GetError());
    draw = std::make_unique<SdlDraw>(renderer);
    if (!options.artCache.empty()) {
        // Kept to a size: a change of art or scale leaves files nobody reads again.
        ArtCache::Prune(options.artCache, kArtCacheBytes);
        draw->atlas().SetDiskCache(options.artCache);
    }
    UpdateScreenSize();
    if (options.audio && options.mode == PlatformMode::Window) {
        audio = std::make_unique<SdlAudio>();
        if (!audio->Ok()) audio.reset();
    }
    lastCounter = frameStart = SDL_GetPerformanceCounter();
    return true;
}

bool SdlPlatform::StartWindow() {
    // Sanitizer runs: the GPU drivers' own allocations would read as our leaks.
    bool sanitizing = std::getenv("KP_SANITIZE_RUN") != nullptr;
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    if (!set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER")) {
        Log::Error("Platform: no display (DISPLAY and WAYLAND_DISPLAY are unset); try --offscreen --script FILE");
        return false;
    }
    if (sanitizing) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error("Platform: no display ({}); try --offscreen --script FILE", SDL_GetError());
        return false;
    }
    // Without a display SDL falls back to drawing nowhere; a window nobody can see is no window.
    const char* driver = SDL_GetCurrentVideoDriver();
    bool invisible = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    if (invisible && !sanitizing && !std::getenv("SDL_VIDEODRIVER")) {
        Log::Error("Platform: no display (SDL chose the \"{}\" video driver); try --offscreen --script FILE", driver);
        return false;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (!window) {
        Log::Error("Platform: cannot open a window: {}", SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(window, 320, 180);
    windowedWidth = options.width;
    windowedHeight = options.height;
    if (!sanitizing) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) {
        if (!sanitizing) Log::Warning("Platform: no accelerated renderer ({}); drawing in software", SDL_GetError());
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) {
        Log::Error("Platform: cannot draw into the window: {}", SDL_GetError());
        return false;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    rendererName = info.name ? info.name : "?";
    // Full screen takes the display's size, which only the window knows now.
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GetRendererOutputSize(renderer, &pw, &ph);
    Log::Info("Platform: {} {}x{} ({}x{} pixels), renderer {}", options.fullscreen ? "full screen" : "window", ww, wh, pw, ph,
              rendererName);
    return true;
}

void SdlPlatform::SetIcon() {
    if (options.iconSprite.empty()) return;
    auto sprite = Sprite::Load(options.iconSprite);
    if (!sprite || sprite->missing) return;  // the sprite said why
    // 128 pixels is the most a desktop shows for a window.
    float scale = 128.0f / std::max(sprite->pixelWidth, sprite->pixelHeight);
    std::string error;
    RasterImage icon = RasteriseSvg(Assets::Path("art/" + options.iconSprite + ".svg"), scale, error);
    SDL_Surface* surface = icon.Empty() ? nullptr
                                        : SDL_CreateRGBSurfaceWithFormatFrom(icon.rgba.data(), icon.width, icon.height, 32, icon.width * 4,
                                                                             SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::Warning("Platform: no window icon ({})", error.empty() ? SDL_GetError() : error);
        return;
    }
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
}

void SdlPlatform::ToggleFullscreen() {
    bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        Log::Warning("Platform: cannot change full screen: {}", SDL_GetError());
        return;
    }
    if (full && windowedWidth > 0) SDL_SetWindowSize(window, windowedWidth, windowedHeight);
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    Log::Info("Platform: {} {}x{}", full ? "window" : "full screen", ww, wh);
}

std::optional<WindowState> SdlPlatform::Window() const {
    if (!window) return std::nullopt;
    bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    return WindowState{windowedWidth, windowedHeight, full};
}

// Off screen is a software renderer on a plain surface: no video driver, no display, no GPU
// libraries (whose allocations the leak checker would report).
bool SdlPlatform::StartOffscreen() {
    if (SDL_Init(0) != 0) {
        Log::Error("Platform: SDL did not start: {}", SDL_GetError());
        return false;
    }
    target = SDL_CreateRGBSurfaceWithFormat(0, options.width, options.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!target) {
        Log::Error("Platform: cannot make a {}x{} picture: {}", options.width, options.height, SDL_GetError());
        return false;
    }
    renderer = SDL_CreateSoftwareRenderer(target);
    if (!renderer) {
        Log::Error("Platform: no software renderer: {}", SDL_GetError());
        return false;
    }
    rendererName = "software (offscreen)";
    return true;
}

SdlPlatform::~SdlPlatform() {
    audio.reset();
    draw.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (target) SDL_FreeSurface(target);
    if (window) SDL_DestroyWindow(window);
    IMG_Quit();
    SDL_Quit();
}

void SdlPlatform::UpdateScreenSize() {
    int w = options.width, h = options.height;
    if (renderer) SDL_GetRendererOutputSize(renderer, &w, &h);
    if (w > 0 && h > 0) Screen::Set(w, h);
    // The desktop has no sensor: the window's shape is its orientation.
    if (w > 0 && h > 0) Application::SetOrientation(w >= h ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait);
}

Vector2 SdlPlatform::WindowToOutput(float x, float y) const {
    if (!window) return {x, y};
    // HiDPI: the window's points and the output's pixels differ by the display scale.
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    return {x * static_cast<float>(Screen::width) / static_cast<float>(std::max(ww, 1)),
            y * static_cast<float>(Screen::height) / static_cast<float>(std::max(wh, 1))};
}

void SdlPlatform::HandleWindowEvent(const SDL_WindowEvent& e, World& world) {
    switch (e.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST: focused = false; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: focused = true; break;
        case SDL_WINDOWEVENT_MINIMIZED: minimised = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN: minimised = false; break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            UpdateScreenSize();
            if (window && !(SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED)))
                SDL_GetWindowSize(window, &windowedWidth, &windowedHeight);
            break;
        default: break;
    }
    bool shouldPause = !focused || minimised;
    if (shouldPause != paused) {
        paused = shouldPause;
        world.NotifyPause(paused);
        if (audio) audio->Pause(paused);
        // Whatever was held when the window went away is let go.
        if (paused && pointer.down) {
            pointer.down = false;
            fingerDown = false;
            Input::FeedPointer(false, pointer.position);
        }
    }
}

bool SdlPlatform::PollEvents(World& world) {
    backPressed = false;
    SDL_Event e;
    bool open = true;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: open = false; break;
            case SDL_WINDOWEVENT: HandleWindowEvent(e.window, world); break;
            case SDL_KEYDOWN:
                if ((e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) && !e.key.repeat) {
                    backPressed = true;
                    Input::FeedBackKey();
                }
                // F11, or Alt+Enter, as desktop games do; a parent's key, no child needs it.
                if (window && !e.key.repeat &&
                    (e.key.keysym.sym == SDLK_F11 || (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT))))
                    ToggleFullscreen();
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || fingerDown) break;
                pointer.down = e.type == SDL_MOUSEBUTTONDOWN;
                pointer.position = WindowToOutput(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                Input::FeedPointer(pointer.down, pointer.position);
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID || fingerDown) break;
                pointer.position = WindowToOutput(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
                Input::FeedPointer(pointer.down, pointer.position);
                break;
            case SDL_FINGERDOWN:
                if (fingerDown) break;  // only the first finger is the pointer
                fingerDown = true;
                primaryFinger = e.tfinger.fingerId;
                pointer = {true, {e.tfinger.x * static_cast<float>(Screen::width), e.tfinger.y * static_cast<float>(Screen::height)}};
                Input::FeedPointer(true, pointer.position);
                break;
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                if (!fingerDown || e.tfinger.fingerId != primaryFinger) break;
                pointer.position = {e.tfinger.x * static_cast<float>(Screen::width), e.tfinger.y * static_cast<float>(Screen::height)};
                if (e.type == SDL_FINGERUP) {
                    fingerDown = false;
                    pointer.down = false;
                }
                Input::FeedPointer(pointer.down, pointer.position);
                break;
            default: break;
        }
    }
    return open;
}

void SdlPlatform::Draw() {
    if (!renderer || minimised) return;
    UpdateScreenSize();
    draw->Frame();
    if (window) SDL_RenderPresent(renderer);
    if (!firstFrameShown) {
        firstFrameShown = true;
        Log::Info("Platform: first frame shown");
        // After the first frame, not before it: a start shows the scene sooner for it.
        if (window) SetIcon();
    }
}

bool SdlPlatform::SaveScreenshot(const std::string& path) {
    if (!renderer) return false;
    UpdateScreenSize();
    draw->Frame();
    int w = Screen::width, h = Screen::height;
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!shot) return false;
    bool ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
    // A HiDPI window draws more pixels than asked for: the picture keeps the requested size
    // (full screen has no requested size and keeps the screen's).
    SDL_Surface* out = shot;
    if (ok && (w != options.width || h != options.height) && window && !options.fullscreen) {
        out = SDL_CreateRGBSurfaceWithFormat(0, options.width, options.height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (out) SDL_BlitScaled(shot, nullptr, out, nullptr);
        else out = shot;
    }
    if (ok) ok = IMG_SavePNG(out, path.c_str()) == 0;
    if (!ok) Log::Error("Platform: screenshot \"{}\" failed: {}", path, SDL_GetError());
    if (out != shot) SDL_FreeSurface(out);
    SDL_FreeSurface(shot);
    return ok;
}

void SdlPlatform::WaitForNextFrame() {
    if (options.mode != PlatformMode::Window) return;
    // Vsync usually paces us; this keeps to the target where it does not (or while hidden).
    int fps = Application::targetFrameRate > 0 ? Application::targetFrameRate : 60;
    uint64_t freq = SDL_GetPerformanceFrequency();
    uint64_t frameTicks = freq / static_cast<uint64_t>(fps);
    uint64_t now = SDL_GetPerformanceCounter();
    uint64_t elapsed = now - frameStart;
    if (elapsed + freq / 1000 < frameTicks) SDL_Delay(static_cast<Uint32>((frameTicks - elapsed) * 1000 / freq));
    frameStart = SDL_GetPerformanceCounter();
}

int64_t SdlPlatform::FrameMicros() {
    if (options.mode != PlatformMode::Window) return 16667;
    uint64_t now = SDL_GetPerformanceCounter();
    uint64_t ticks = now - lastCounter;
    lastCounter = now;
    auto micros = static_cast<int64_t>(ticks * 1000000 / SDL_GetPerformanceFrequency());
    // A long stall (a dragged window, a debugger) counts as one slow frame, not a jump.
    return std::clamp<int64_t>(micros, 1000, 100000);
}
}  // namespace

std::unique_ptr<Platform> CreateSdlPlatform(const PlatformOptions& options) {
    auto p = std::make_unique<SdlPlatform>(options);
    return p;
}
