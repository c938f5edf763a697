/*
 * Drives kaz_cam_init and kaz_cam_set_view on a headless device and reads the outcome back through
 * view 0, the place where both calls meet: init puts a new camera there and set_view writes to
 * whichever camera it holds. Camera handles and live counts show who owns what, since init
 * releases the camera it made before but not one that other code put into the view. The fixture
 * resets the GPU state after each test.
 */
#include <kaz/model/camera.h>

#include <gtest/gtest.h>

#include <kaz/runtime/gpu/camera.h>
#include <kaz/runtime/gpu/headless.h>
#include <kaz/runtime/gpu/state.h>
#include <kaz/runtime/matrices.h>

namespace {

class CameraTest : public ::testing::Test {
  protected:
    // The size matters to the projection test: 1024 x 768 gives the 4:3 aspect its expected
    // numbers are built from.
    void SetUp() override { ASSERT_TRUE(rt::gpu_headless_for_test(1024, 768)); }
    void TearDown() override { rt::gpu_reset_state(); }
};

TEST_F(CameraTest, InitSwitchesDepthAndViewZeroOn) {
    EXPECT_EQ(kaz_cam_init(70), 0);
    EXPECT_TRUE(rt::gpu_get_ztestenable());
    EXPECT_TRUE(rt::gpu_get_zwriteenable());
    EXPECT_TRUE(rt::view_get_enabled());
    EXPECT_TRUE(rt::view_get_visible(0));
    EXPECT_TRUE(rt::camera_exists(rt::view_camera(0)));
}

TEST_F(CameraTest, ProjectionOfTheNegatedFieldOfViewAndAspect) {
    kaz_cam_init(70);
    const rt::Matrix p = rt::camera_get_proj_mat(rt::view_camera(0));
    // (-70, -1024 / 768, 1, 32000): the vertical axis is mirrored, the horizontal one is not.
    EXPECT_NEAR(p[0], 1.07111, 1e-5);
    // 1 / tan(35 degrees) is 1.42815, negative here because the angle is; dividing it by the
    // aspect of -4/3 turns the sign back and gives the 1.07111 of p[0].
    EXPECT_NEAR(p[5], -1.42815, 1e-5);
    // Far over far minus near: 32000 / 31999 = 1.000031. p[14] is the same ratio times the near
    // distance of 1, negated.
    EXPECT_NEAR(p[10], 1.000031, 1e-6);
    EXPECT_EQ(p[11], 1);
    EXPECT_NEAR(p[14], -1.000031, 1e-6);
    for (int k : {1, 2, 3, 4, 6, 7, 8, 9, 12, 13, 15}) EXPECT_EQ(p[k], 0) << "element " << k;
    EXPECT_EQ(p, rt::matrix_build_projection_perspective_fov(-70, -1024.0 / 768.0, 1, 32000));
}

TEST_F(CameraTest, ASecondInitReplacesAndReleasesTheFirstCamera) {
    kaz_cam_init(70);
    const rt::Camera first = rt::view_camera(0);
    // Counted while one camera of init's own is alive, so an equal count after twelve inits in
    // total means that eleven were released.
    const int live = rt::camera_live_count();
    kaz_cam_init(50);
    const rt::Camera second = rt::view_camera(0);
    EXPECT_NE(first, second);
    EXPECT_FALSE(rt::camera_exists(first));
    EXPECT_TRUE(rt::camera_exists(second));
    EXPECT_EQ(rt::camera_live_count(), live);
    for (int k = 0; k < 10; ++k) kaz_cam_init(60);
    EXPECT_EQ(rt::camera_live_count(), live);
}

TEST_F(CameraTest, ACameraMadeElsewhereIsLeftAlive) {
    kaz_cam_init(70);
    const rt::Camera ours = rt::view_camera(0);
    const rt::Camera theirs = rt::camera_create();
    // View 0 no longer refers to the camera init made, yet the next init must still find and
    // release that one, so it can't go by what the view holds.
    rt::view_set_camera(0, theirs);
    kaz_cam_init(70);
    EXPECT_TRUE(rt::camera_exists(theirs));
    EXPECT_FALSE(rt::camera_exists(ours));
    EXPECT_NE(rt::view_camera(0), theirs);
    rt::camera_destroy(theirs);
}

TEST_F(CameraTest, SetViewActsOnTheCameraViewZeroHoldsNow) {
    const rt::Matrix first_view = rt::matrix_build_lookat(10, 0, 5, 0, 0, 0, 0, 0, 1);
    const rt::Matrix second_view = rt::matrix_build_lookat(0, 10, 5, 0, 0, 0, 0, 0, 1);
    kaz_cam_init(70);
    const rt::Camera first = rt::view_camera(0);
    EXPECT_EQ(kaz_cam_set_view(first_view), 0);
    EXPECT_EQ(rt::camera_get_view_mat(first), first_view);

    kaz_cam_init(70);
    kaz_cam_set_view(second_view);
    EXPECT_EQ(rt::camera_get_view_mat(rt::view_camera(0)), second_view);

    const rt::Camera elsewhere = rt::camera_create();
    rt::view_set_camera(0, elsewhere);
    kaz_cam_set_view(first_view);
    EXPECT_EQ(rt::camera_get_view_mat(elsewhere), first_view);
    // Made by the test and so released by the test; a later init would leave it alive.
    rt::camera_destroy(elsewhere);
}

TEST_F(CameraTest, SetViewWithoutACameraOrWithAShortArrayChangesNothing) {
    rt::view_set_camera(0, rt::Camera{});
    EXPECT_EQ(kaz_cam_set_view(rt::matrix_build_identity()), 0);

    kaz_cam_init(70);
    const rt::Matrix view = rt::matrix_build_lookat(1, 2, 3, 0, 0, 0, 0, 0, 1);
    kaz_cam_set_view(view);
    // Three elements can't fill a 16-element matrix. The call has to leave the earlier view matrix
    // whole rather than overwrite its first three elements.
    const double short_array[] = {1, 2, 3};
    kaz_cam_set_view(short_array);
    EXPECT_EQ(rt::camera_get_view_mat(rt::view_camera(0)), view);
}

}  // namespace
