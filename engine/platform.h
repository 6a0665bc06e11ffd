#pragma once
// The desktop platform as the program sees it, without SDL: a window (or an off-screen
// target, or nothing at all when headless), its events, drawing the world and the interface,
// the sound device and screenshots. engine/platform/sdl_platform.cpp is the real one,
// engine/platform/headless_platform.cpp the stand-in for tests and headless runs.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/math.h"

class World;

enum class PlatformMode { Window, Offscreen, Headless };

struct PlatformOptions {
    PlatformMode mode = PlatformMode::Window;
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool audio = true;
    std::string title = "Kestrel Police";
    std::string iconSprite;  // the window's icon, a sprite name such as "ui/app_icon"; none when empty
    std::string artCache;    // the folder of rasterised pictures kept between runs; none when empty
};

// A window's size in window points while not full screen, and whether it is full screen now.
struct WindowState {
    int width = 0;
    int height = 0;
    bool fullscreen = false;
};

// One pointer as the platform saw it this poll: mouse or the first finger, in output pixels.
struct PointerState {
    bool down = false;
    Vector2 position;
};

class Platform {
public:
    virtual ~Platform() = default;
    virtual PlatformMode Mode() const = 0;
    // False when the window or target could not be made (the reason is logged).
    virtual bool Ok() const = 0;

    // Window and input events; pause / resume / quit go to the world. Answers false once the
    // window was closed.
    virtual bool PollEvents(World& world) = 0;
    // Rasterises the pictures the scene just loaded needs, hidden objects' included, so none is
    // drawn for the first time in the middle of play.
    virtual void PrepareScene() {}
    // Draws the current frame and shows it.
    virtual void Draw() = 0;
    // Draws the current frame into a PNG of the requested size.
    virtual bool SaveScreenshot(const std::string& path) = 0;
    // Waits out the rest of the frame when running in real time.
    virtual void WaitForNextFrame() = 0;
    // Microseconds since the previous call, as the game should advance.
    virtual int64_t FrameMicros() = 0;

    virtual PointerState Pointer() const = 0;
    virtual bool BackPressed() const = 0;

    virtual bool HasAudioDevice() const = 0;
    // Called on the sound thread with interleaved 48 kHz stereo floats to fill.
    using AudioSource = std::function<void(float* out, int frames)>;
    virtual void SetAudioSource(AudioSource source) = 0;
    // Runs a change to the audio sources safely against the sound thread.
    virtual void WithAudioLocked(const std::function<void()>& change) = 0;

    virtual std::string RendererName() const = 0;
    // The window as the player left it; nothing when there is no window.
    virtual std::optional<WindowState> Window() const { return std::nullopt; }
};

std::unique_ptr<Platform> CreateSdlPlatform(const PlatformOptions& options);
std::unique_ptr<Platform> CreateHeadlessPlatform(const PlatformOptions& options);
