#pragma once
// A headless context for tests and tools. Opening an EGL context is slow, so it is opened once per
// process and kept; each test starts from the default state instead.
//
//   class MyTest : public ::testing::Test {
//       void SetUp() override { ASSERT_TRUE(rt::gpu_headless_for_test()); }
//   };
//
// (tests/gpu/gpu_fixture.h has such a fixture, kaz_test::GpuTest.)

namespace rt {

// Opens the shared headless context if none is open, then resets the GPU state: default shader,
// default render state (see state.h), draw colour white and alpha 1, identity world/view/projection,
// the target stack emptied, views disabled with no cameras. True when a context is open.
bool gpu_headless_for_test(int width = 1024, int height = 768);

// The reset alone (also used by the frame loop when a game restarts).
void gpu_reset_state();

}  // namespace rt
