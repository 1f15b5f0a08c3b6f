/*
 * Feeds button, move and timer events to the view and checks the trackball's state and the calls
 * that reach the host. A press starts a drag, moves rotate, pan or zoom depending on the buttons
 * and Shift, and a release arms a spin that timer ticks then apply. Orientation and spin are
 * quaternions with the scalar part last. Clearing host.calls restarts the frame count, so a count
 * covers just what follows the last clearing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ViewFixture.h"

namespace {

using Calls = std::vector<std::string>;

// Compares component by component, so q and -q count as different although they describe the same
// rotation.
void ExpectSameQuat(const float a[4], const float b[4]) {
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(a[i], b[i]) << "component " << i;
}

using PointerTest = ViewTest;

TEST_F(PointerTest, FirstPressCapturesAndOnlyTheLastReleaseEndsIt) {
    view.OnLButtonDown(MK_LBUTTON, 100, 100);
    EXPECT_EQ(view.m_bDragging, 1);
    view.OnRButtonDown(MK_LBUTTON | MK_RBUTTON, 100, 100);  // no second capture
    view.OnRButtonUp(MK_LBUTTON, 100, 100);                 // left still down
    EXPECT_EQ(view.m_bDragging, 1);
    view.OnLButtonUp(0, 300, -40);  // released outside the window
    EXPECT_EQ(view.m_bDragging, 0);
    // Four events give four frames, with one capture before the first and one release before the
    // last.
    EXPECT_EQ(host.calls, (Calls{"SetCapture", "SwapBuffers", "SwapBuffers", "SwapBuffers",
                                 "ReleaseCapture", "SwapBuffers"}));
}

TEST_F(PointerTest, RightButtonAloneCapturesAndReleases) {
    view.OnRButtonDown(MK_RBUTTON, 10, 10);
    view.OnRButtonUp(0, 10, 10);
    EXPECT_EQ(view.m_bDragging, 0);
    EXPECT_EQ(host.calls, (Calls{"SetCapture", "SwapBuffers", "ReleaseCapture", "SwapBuffers"}));
}

TEST_F(PointerTest, LeftReleaseKeepsTheCaptureWhileRightIsDown) {
    view.OnRButtonDown(MK_RBUTTON, 10, 10);
    view.OnLButtonDown(MK_LBUTTON | MK_RBUTTON, 10, 10);
    view.OnLButtonUp(MK_RBUTTON, 10, 10);
    EXPECT_EQ(view.m_bDragging, 1);
    EXPECT_EQ(host.Count("ReleaseCapture"), 0);
    view.OnRButtonUp(0, 10, 10);
    EXPECT_EQ(view.m_bDragging, 0);
    EXPECT_EQ(host.Count("SetCapture"), 1);
    EXPECT_EQ(host.Count("ReleaseCapture"), 1);
}

// Releasing the right button during a left drag arms the spin by the last
// rotate step while the left drag goes on.
TEST_F(PointerTest, RightClickDuringLeftDragArmsTheLastRotateStep) {
    view.OnLButtonDown(MK_LBUTTON, 100, 100);
    view.OnMouseMove(MK_LBUTTON, 200, 100);
    float step[4];
    // Saved before the right click, whose press and release must leave this same increment in
    // place.
    std::copy(ball().m_qSpin, ball().m_qSpin + 4, step);

    view.OnRButtonDown(MK_LBUTTON | MK_RBUTTON, 200, 100);
    view.OnRButtonUp(MK_LBUTTON, 200, 100);
    EXPECT_EQ(ball().m_bSpinning, 1);
    ExpectSameQuat(ball().m_qSpin, step);
    EXPECT_EQ(host.Count("SetCapture"), 1);
    EXPECT_EQ(host.Count("ReleaseCapture"), 0);

    // A second trackball replays only the left drag and a single Spin. The view's ball must reach
    // the same orientation after one tick, so the right click has added no turn of its own.
    CTrackball expected;
    expected.SetProjection(0.005f, 45.0f, 0.005f, 100.0f);
    expected.m_nWidth = expected.m_nHeight = 200;
    expected.BeginDrag(100, 100);
    expected.Rotate(200, 100);
    expected.EndDrag();
    expected.Spin();

    host.calls.clear();
    view.OnTimer(kInertiaTimerId);
    EXPECT_EQ(host.Frames(), 1);
    ExpectSameQuat(ball().m_qRotation, expected.m_qRotation);
}

struct MoveCase {
    const char* name;
    unsigned flags;
    bool rotates;
    // Expected positions after the move, not differences; the start is (0, 0, -5).
    float transX, transY, transZ;
};

class PointerMoveTest : public ViewTest, public ::testing::WithParamInterface<MoveCase> {};

// From (100, 100) to (150, 80): 50 pixels right, 20 up.
TEST_P(PointerMoveTest, ChoosesTheStepByButtonsAndShift) {
    const MoveCase& c = GetParam();
    // Starts the drag on the ball itself, so no press draws and the frame count covers the move
    // alone.
    ball().BeginDrag(100, 100);
    view.OnMouseMove(c.flags, 150, 80);

    const bool turned = ball().m_qRotation[3] != 1.0f;
    EXPECT_EQ(turned, c.rotates);
    EXPECT_FLOAT_EQ(ball().m_fTransX, c.transX);
    EXPECT_FLOAT_EQ(ball().m_fTransY, c.transY);
    EXPECT_FLOAT_EQ(ball().m_fTransZ, c.transZ);
    // Pan cases show in X and zoom cases in Z, so Y need not be asked. Without a button nothing
    // changes and no frame is drawn.
    const bool stepped = c.rotates || c.transX != 0.0f || c.transZ != -5.0f;
    EXPECT_EQ(host.Frames(), stepped ? 1 : 0);
}

// At 0.005 a pixel the pan is 50 * 0.005 = 0.25 and 20 * 0.005 = 0.1, upward positive. Zoom uses
// the vertical part alone: -5 + 0.1 = -4.9. The left button wins over the right, and Shift matters
// only with the left one.
INSTANTIATE_TEST_SUITE_P(
    Buttons, PointerMoveTest,
    ::testing::Values(MoveCase{"LeftRotates", MK_LBUTTON, true, 0, 0, -5},
                      MoveCase{"LeftShiftPans", MK_LBUTTON | MK_SHIFT, false, 0.25f, 0.1f, -5},
                      MoveCase{"RightZooms", MK_RBUTTON, false, 0, 0, -4.9f},
                      MoveCase{"RightShiftStillZooms", MK_RBUTTON | MK_SHIFT, false, 0, 0, -4.9f},
                      MoveCase{"BothRotate", MK_LBUTTON | MK_RBUTTON, true, 0, 0, -5},
                      MoveCase{"BothShiftPan", MK_LBUTTON | MK_RBUTTON | MK_SHIFT, false, 0.25f,
                               0.1f, -5},
                      MoveCase{"NoButtonNothing", 0, false, 0, 0, -5},
                      MoveCase{"ShiftAloneNothing", MK_SHIFT, false, 0, 0, -5}),
    [](const ::testing::TestParamInfo<MoveCase>& info) { return info.param.name; });

// Shift pressed halfway: the pan steps leave the increment of the last
// rotate step, and the release arms it.
TEST_F(PointerTest, ShiftHalfwayPansAndKeepsTheLastRotateStep) {
    view.OnLButtonDown(MK_LBUTTON, 100, 100);
    view.OnMouseMove(MK_LBUTTON, 150, 100);
    view.OnMouseMove(MK_LBUTTON, 200, 130);
    float lastRotate[4];
    std::copy(ball().m_qSpin, ball().m_qSpin + 4, lastRotate);
    float orientation[4];
    std::copy(ball().m_qRotation, ball().m_qRotation + 4, orientation);

    view.OnMouseMove(MK_LBUTTON | MK_SHIFT, 210, 120);
    view.OnMouseMove(MK_LBUTTON | MK_SHIFT, 220, 110);
    ExpectSameQuat(ball().m_qRotation, orientation);
    // From (200, 130) to (220, 110) in two steps of 10 pixels each way, which add up to 20.
    EXPECT_FLOAT_EQ(ball().m_fTransX, 20 * 0.005f);
    EXPECT_FLOAT_EQ(ball().m_fTransY, 20 * 0.005f);

    view.OnLButtonUp(0, 220, 110);
    EXPECT_EQ(ball().m_bSpinning, 1);
    ExpectSameQuat(ball().m_qSpin, lastRotate);
    // One press, four moves and one release.
    EXPECT_EQ(host.Frames(), 6);
}

TEST_F(PointerTest, ClickWithoutMoveArmsASpinThatTurnsNothing) {
    view.OnLButtonDown(MK_LBUTTON, 100, 100);
    // Leaves a real spin increment behind, which the next press has to clear.
    view.OnMouseMove(MK_LBUTTON, 180, 100);
    view.OnLButtonUp(0, 180, 100);
    float orientation[4];
    std::copy(ball().m_qRotation, ball().m_qRotation + 4, orientation);

    host.calls.clear();
    view.OnLButtonDown(MK_LBUTTON, 50, 50);
    view.OnLButtonUp(0, 50, 50);
    EXPECT_EQ(host.Frames(), 2);
    const float identity[4] = {0, 0, 0, 1};
    ExpectSameQuat(ball().m_qSpin, identity);

    view.OnTimer(kInertiaTimerId);  // still draws every tick
    EXPECT_EQ(host.Frames(), 3);
    ExpectSameQuat(ball().m_qRotation, orientation);
}

TEST_F(PointerTest, TimerTurnsOnlyAfterARelease) {
    view.OnLButtonDown(MK_LBUTTON, 100, 100);
    view.OnMouseMove(MK_LBUTTON, 120, 100);
    host.calls.clear();
    view.OnTimer(kInertiaTimerId);  // dragging: not armed
    EXPECT_EQ(host.Frames(), 0);

    view.OnLButtonUp(0, 120, 100);
    float orientation[4];
    std::copy(ball().m_qRotation, ball().m_qRotation + 4, orientation);
    view.OnTimer(7);  // the identifier is not examined
    // A horizontal drag turns the ball about the vertical axis, so the Y component is the one to
    // watch.
    EXPECT_NE(ball().m_qRotation[1], orientation[1]);
    // The release and the armed tick; the tick during the drag drew nothing.
    EXPECT_EQ(host.Frames(), 2);

    // A press stops the spin at once.
    view.OnRButtonDown(MK_RBUTTON, 0, 0);
    // Taken after the press, so that the orientation and the cleared log both cover the tick
    // alone.
    std::copy(ball().m_qRotation, ball().m_qRotation + 4, orientation);
    host.calls.clear();
    view.OnTimer(kInertiaTimerId);
    EXPECT_EQ(host.Frames(), 0);
    ExpectSameQuat(ball().m_qRotation, orientation);
}

}  // namespace
