// The platform with nothing behind it: no window, no sound, fixed frame time.
#include "engine/platform.h"
#include "engine/world.h"

namespace {
// Answers with constants, so a game loop runs on it without waiting for a display, a device or a
// clock.
class HeadlessPlatform : public Platform {
public:
    explicit HeadlessPlatform(const PlatformOptions& o) : options(o) {}
    PlatformMode Mode() const override { return PlatformMode::Headless; }
    bool Ok() const override { return true; }
    bool PollEvents(World&) override { return true; }
    void Draw() override {}
    bool SaveScreenshot(const std::string&) override { return false; }
    void WaitForNextFrame() override {}
    // A sixtieth of a second in whole microseconds (1000000 / 60 = 16666.7), the same however long
    // the frame really took.
    int64_t FrameMicros() override { return 16667; }
    PointerState Pointer() const override { return {}; }
    bool BackPressed() const override { return false; }
    bool HasAudioDevice() const override { return false; }
    void SetAudioSource(AudioSource) override {}
    // There is no sound thread to hold off, so the change runs at once on the calling thread.
    void WithAudioLocked(const std::function<void()>& change) override { change(); }
    std::string RendererName() const override { return "none"; }

private:
    PlatformOptions options;
};
}  // namespace

std::unique_ptr<Platform> CreateHeadlessPlatform(const PlatformOptions& options) { return std::make_unique<HeadlessPlatform>(options); }
