// CI's format check (scripts/check-format, run by .ci/run) fails on a misformatted file and
// names it, and passes once the file is formatted.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/process.h"

namespace {
namespace fs = std::filesystem;
using testing_support::RunProgram;

// A throwaway repository holding the real script and settings, and one source file.
struct FormatRepo {
    testing_support::TempDir dir;
    FormatRepo() {
        fs::create_directories(dir.path() / "scripts");
        fs::copy_file(fs::path(KP_SOURCE_DIR) / "scripts/check-format", dir.path() / "scripts/check-format");
        fs::copy_file(fs::path(KP_SOURCE_DIR) / ".clang-format", dir.path() / ".clang-format");
        Git({"init", "-q"});
    }
    void Write(const std::string& text) {
        std::ofstream(dir / "piece.cpp") << text;
        Git({"add", "piece.cpp"});
    }
    void Git(std::vector<std::string> args) {
        args.insert(args.begin(), {"/usr/bin/git", "-C", dir.path().string()});
        ASSERT_EQ(RunProgram(args).exitCode, 0);
    }
    testing_support::SpawnResult Check() { return RunProgram({"/bin/bash", dir / "scripts/check-format"}); }
};
}  // namespace

TEST(CheckFormat, AMisformattedFileFailsTheCheckAndIsNamed) {
    if (!fs::exists("/usr/bin/git") || !fs::exists("/usr/bin/clang-format"))
        GTEST_SKIP() << "git and clang-format are installed by scripts/setup";
    FormatRepo repo;
    repo.Write("int  Twice( int x ){return x*2;}\n");
    auto bad = repo.Check();
    EXPECT_EQ(bad.exitCode, 1) << bad.out << bad.err;
    EXPECT_NE(bad.out.find("misformatted: piece.cpp"), std::string::npos) << bad.out;
    repo.Write("int Twice(int x) { return x * 2; }\n");
    auto good = repo.Check();
    EXPECT_EQ(good.exitCode, 0) << good.out << good.err;
}
