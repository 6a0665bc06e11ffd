// The monkey over every scene the game registers, from a fresh and a deep saved game and every
// level's well-done, rank-up, try-again and unlimited moments: no crash, no sanitizer report, no
// error off its list, no scene that stops answering. Scripts it once found failing replay first
// (tests/fixtures/monkey/*.txt, each naming its scene and state on its first line).
// KP_MONKEY_FRAMES sets the frames a case (scripts/soak asks for many more).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/support/process.h"

namespace {
using namespace testing_support;

// Under the sanitizers a frame costs several times as much: fewer frames, more patience.
#if defined(__SANITIZE_ADDRESS__)
constexpr const char* kFrames = "1000";
constexpr const char* kStall = "5";
#else
constexpr const char* kFrames = "3000";
constexpr const char* kStall = "2";
#endif

TEST(Monkey, EveryScene) {
    const std::filesystem::path replays = std::string(KP_TEST_FIXTURES) + "/monkey";
    std::error_code ec;
    for (std::filesystem::directory_iterator it(replays, ec), end; !ec && it != end; it.increment(ec)) {
        std::ifstream in(it->path());
        std::string header, hash, scene, state;
        std::getline(in, header);  // # SCENE | STATE
        auto bar = header.find(" | ");
        ASSERT_NE(bar, std::string::npos) << it->path();
        auto r = RunProgram({KP_MONKEY, "--replay", it->path().string(), "--scene", header.substr(2, bar - 2), "--state",
                             header.substr(bar + 3), "--stall", kStall},
                            {}, 300);
        EXPECT_EQ(r.exitCode, 0) << it->path() << "\n" << r.out << r.err;
    }
    const char* frames = std::getenv("KP_MONKEY_FRAMES");
    auto r = RunProgram({KP_MONKEY, "--frames", frames ? frames : kFrames, "--jobs", "2", "--stall", kStall}, {}, 1500);
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    std::printf("%s", r.out.substr(r.out.rfind("monkey:")).c_str());
}
}  // namespace
