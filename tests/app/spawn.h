#pragma once
// The program-driving helpers under their short names; they live in tests/support/process.h.
#include "../support/process.h"

using testing_support::RunProgram;
using testing_support::SpawnResult;
using testing_support::StartProgram;
using testing_support::StopProgram;
using testing_support::TempDir;
