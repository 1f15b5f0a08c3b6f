#include <gtest/gtest.h>

#include <cmath>

#include "interaction/Trackball.h"

namespace {

struct Quat {
    double x, y, z, w;
};

void ExpectQuat(const float q[4], const Quat& e, double tolerance = 1e-6) {
    EXPECT_NEAR(q[0], e.x, tolerance);
    EXPECT_NEAR(q[1], e.y, tolerance);
    EXPECT_NEAR(q[2], e.z, tolerance);
    EXPECT_NEAR(q[3], e.w, tolerance);
}

// Hamilton product a * b.
Quat Multiply(const Quat& a, const Quat& b) {
    return {a.w * b.x + b.w * a.x + (a.y * b.z - a.z * b.y),
            a.w * b.y + b.w * a.y + (a.z * b.x - a.x * b.z),
            a.w * b.z + b.w * a.z + (a.x * b.y - a.y * b.x),
            a.w * b.w - (a.x * b.x + a.y * b.y + a.z * b.z)};
}

// One step from the centre to the middle of an edge: P1 = (0, 0, 0.8) on the
// sphere, P2 on the hyperbolic sheet at height 0.32, |P1 - P2| = sqrt(1.2304).
const double kEdgeT = 0.625 * std::sqrt(1.2304);         // sin(phi / 2), about 0.6933
const double kEdgeC = std::sqrt(1.0 - kEdgeT * kEdgeT);  // cos(phi / 2), about 0.7207

class TrackballTest : public ::testing::Test {
protected:
    TrackballTest() {
        ball.SetProjection(0.005f, 45.0f, 0.005f, 100.0f);
        ball.m_nWidth = 200;
        ball.m_nHeight = 200;
    }

    // Starts a fresh drag at (x0, y0) and moves to (x1, y1).
    void Step(int x0, int y0, int x1, int y1) {
        ball.BeginDrag(x0, y0);
        EXPECT_EQ(ball.Rotate(x1, y1), 1);
    }

    CTrackball ball;
};

TEST_F(TrackballTest, StartsUnturnedFiveUnitsInFront) {
    CTrackball fresh;
    ExpectQuat(fresh.m_qRotation, {0, 0, 0, 1}, 0);
    ExpectQuat(fresh.m_qSpin, {0, 0, 0, 1}, 0);
    EXPECT_EQ(fresh.m_bSpinning, 0);
    EXPECT_EQ(fresh.m_fTransX, 0.0f);
    EXPECT_EQ(fresh.m_fTransY, 0.0f);
    EXPECT_EQ(fresh.m_fTransZ, -5.0f);
}

TEST_F(TrackballTest, CentreToRightEdgeTurnsAboutMinusY) {
    Step(100, 100, 200, 100);
    ExpectQuat(ball.m_qSpin, {0, -kEdgeT, 0, kEdgeC});
    EXPECT_NEAR(ball.m_qSpin[1], -0.6933, 1e-4);
    EXPECT_NEAR(ball.m_qSpin[3], 0.7207, 1e-4);
    EXPECT_NEAR(2.0 * std::acos(ball.m_qSpin[3]), 1.532, 1e-3);  // phi, about 87.8 degrees
    // The first step lands on the identity orientation unchanged.
    ExpectQuat(ball.m_qRotation, {0, -kEdgeT, 0, kEdgeC});
    EXPECT_EQ(ball.m_nLastX, 200);
    EXPECT_EQ(ball.m_nLastY, 100);
}

struct StepCase {
    const char* name;
    int width, height;
    int x0, y0, x1, y1;
    Quat spin;
};

class TrackballStepTest : public TrackballTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(TrackballStepTest, SpinOfOneStep) {
    const StepCase& c = GetParam();
    ball.m_nWidth = c.width;
    ball.m_nHeight = c.height;
    Step(c.x0, c.y0, c.x1, c.y1);
    ExpectQuat(ball.m_qSpin, c.spin);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, TrackballStepTest,
    ::testing::Values(
        StepCase{"CentreToLeftEdge", 200, 200, 100, 100, 0, 100, {0, kEdgeT, 0, kEdgeC}},
        StepCase{"CentreToTopEdge", 200, 200, 100, 100, 100, 0, {kEdgeT, 0, 0, kEdgeC}},
        StepCase{"CentreToBottomEdge", 200, 200, 100, 100, 100, 200, {-kEdgeT, 0, 0, kEdgeC}},
        // Each axis is scaled on its own: a wide window gives the same turn
        // from its centre to its right edge.
        StepCase{
            "WideWindowNoAspectCorrection", 400, 200, 200, 100, 400, 100, {0, -kEdgeT, 0, kEdgeC}},
        // Far outside the window (captured pointer): the step is clamped to
        // half a turn, 180 degrees about -y.
        StepCase{"FarOutsideClampsToHalfTurn", 200, 200, 100, 100, 400, 100, {0, -1, 0, 0}},
        StepCase{"SamePositionIsIdentity", 200, 200, 37, 151, 37, 151, {0, 0, 0, 1}}),
    [](const ::testing::TestParamInfo<StepCase>& info) { return info.param.name; });

TEST_F(TrackballTest, SamePositionStepKeepsOrientation) {
    Step(100, 100, 200, 100);
    const float before[4] = {ball.m_qRotation[0], ball.m_qRotation[1], ball.m_qRotation[2],
                             ball.m_qRotation[3]};
    ball.Rotate(200, 100);
    ExpectQuat(ball.m_qSpin, {0, 0, 0, 1}, 0);
    ExpectQuat(ball.m_qRotation, {before[0], before[1], before[2], before[3]}, 1e-6);
}

TEST_F(TrackballTest, ResizeChangesThePixelMappingAtOnce) {
    ball.BeginDrag(100, 100);
    ball.m_nWidth = 100;  // x = 100 is now the right edge, the centre is x = 50
    ball.m_nHeight = 200;
    ball.Rotate(100, 100);
    // From the right edge back to the right edge: no turn.
    ExpectQuat(ball.m_qSpin, {0, 0, 0, 1}, 0);
}

// A new step is composed on top of the accumulated orientation:
// orientation = orientation * step.
TEST_F(TrackballTest, StepsComposeOnTopOfTheOrientation) {
    Step(100, 100, 200, 100);
    Step(100, 100, 100, 0);
    const Quat right{0, -kEdgeT, 0, kEdgeC};
    const Quat up{kEdgeT, 0, 0, kEdgeC};
    ExpectQuat(ball.m_qRotation, Multiply(right, up));
    EXPECT_GT(ball.m_qRotation[2], 0.4);  // the other order would give -t^2
}

// The renormalisation counter is shared by all trackballs and advanced by
// every composition, drag steps and spin steps alike; a non-unit orientation
// composed with the identity shows when it is renormalised.
TEST_F(TrackballTest, EveryNinetyEighthCompositionRenormalises) {
    ball.BeginDrag(50, 50);
    ball.EndDrag();  // armed, with the identity increment
    ball.m_qRotation[3] = 2.0f;

    const int before = CTrackball::RenormalisationCounter();
    for (int i = before; i < 97; ++i) {
        if (i % 2)
            ball.Rotate(50, 50);  // a drag step that does not move
        else
            ball.Spin();
        ASSERT_EQ(ball.m_qRotation[3], 2.0f) << "composition " << i + 1;
    }
    EXPECT_EQ(CTrackball::RenormalisationCounter(), 97);
    ball.Spin();
    EXPECT_EQ(CTrackball::RenormalisationCounter(), 0);
    ExpectQuat(ball.m_qRotation, {0, 0, 0, 1}, 0);

    // The next run of 98 counts from 0, across instances.
    CTrackball other;
    other.m_qRotation[3] = 3.0f;
    other.EndDrag();
    ball.m_qRotation[3] = 3.0f;
    for (int i = 0; i < 50; ++i) ball.Spin();
    for (int i = 0; i < 47; ++i) other.Spin();
    EXPECT_EQ(ball.m_qRotation[3], 3.0f);
    EXPECT_EQ(other.m_qRotation[3], 3.0f);
    other.Spin();
    EXPECT_EQ(other.m_qRotation[3], 1.0f);
    EXPECT_EQ(ball.m_qRotation[3], 3.0f);
}

TEST_F(TrackballTest, SpinTurnsOnlyWhileArmed) {
    Step(100, 100, 200, 100);
    EXPECT_EQ(ball.Spin(), 0);  // not released yet
    ExpectQuat(ball.m_qRotation, {0, -kEdgeT, 0, kEdgeC});

    EXPECT_EQ(ball.EndDrag(), 1);
    EXPECT_EQ(ball.Spin(), 1);
    const Quat step{0, -kEdgeT, 0, kEdgeC};
    ExpectQuat(ball.m_qRotation, Multiply(step, step), 1e-5);

    // A press disarms and forgets the increment.
    EXPECT_EQ(ball.BeginDrag(0, 0), 1);
    EXPECT_EQ(ball.m_bSpinning, 0);
    ExpectQuat(ball.m_qSpin, {0, 0, 0, 1}, 0);
    EXPECT_EQ(ball.Spin(), 0);
}

TEST_F(TrackballTest, PanBeforeAnyZoomMovesHalfAHundredthPerTwoPixels) {
    ball.BeginDrag(10, 10);
    EXPECT_EQ(ball.Pan(30, 4), 1);
    EXPECT_FLOAT_EQ(ball.m_fTransX, 20 * 0.005f);
    EXPECT_FLOAT_EQ(ball.m_fTransY, 6 * 0.005f);  // pointer up, model up
    EXPECT_EQ(ball.m_fTransZ, -5.0f);
    ExpectQuat(ball.m_qSpin, {0, 0, 0, 1}, 0);
}

TEST_F(TrackballTest, ZoomMakesPanAndZoomProportionalToDistance) {
    ball.BeginDrag(0, 100);
    EXPECT_EQ(ball.Zoom(50, 90), 1);  // 10 pixels up, horizontal motion ignored
    EXPECT_FLOAT_EQ(ball.m_fTransZ, -5.0f + 10 * 0.005f);
    EXPECT_FLOAT_EQ(ball.m_fMoveScale, 4.95f * 0.005f);
    EXPECT_EQ(ball.m_fTransX, 0.0f);

    ball.Pan(51, 90);
    EXPECT_FLOAT_EQ(ball.m_fTransX, 4.95f * 0.005f);  // about 0.025 per pixel now

    // Moving down sends the model away by the new step.
    ball.Zoom(51, 100);
    EXPECT_FLOAT_EQ(ball.m_fTransZ, -4.95f - 10 * 4.95f * 0.005f);
}

TEST_F(TrackballTest, SmallZoomStepsNeverReachTheViewer) {
    ball.BeginDrag(0, 1000);
    for (int y = 999; y >= 0; --y) ball.Zoom(0, y);
    EXPECT_LT(ball.m_fTransZ, 0.0f);
    EXPECT_NEAR(ball.m_fTransZ, -4.995 * std::pow(0.995, 999), 1e-5);
}

TEST_F(TrackballTest, ZoomToDistanceZeroFreezesPanAndZoom) {
    ball.BeginDrag(0, 1000);
    ball.Zoom(0, 0);  // 1000 pixels * 0.005 = 5
    EXPECT_EQ(ball.m_fTransZ, 0.0f);
    EXPECT_EQ(ball.m_fMoveScale, 0.0f);
    ball.Zoom(0, 500);
    ball.Pan(300, 300);
    EXPECT_EQ(ball.m_fTransX, 0.0f);
    EXPECT_EQ(ball.m_fTransY, 0.0f);
    EXPECT_EQ(ball.m_fTransZ, 0.0f);
}

TEST_F(TrackballTest, SetProjectionKeepsOrientationAndTranslation) {
    Step(100, 100, 200, 100);
    ball.BeginDrag(0, 0);
    ball.Pan(4, 0);
    ball.SetProjection(0.01f, 30.0f, 0.1f, 10.0f);
    EXPECT_EQ(ball.m_fZoomRate, 0.01f);
    EXPECT_EQ(ball.m_fMoveScale, 0.01f);
    EXPECT_EQ(ball.m_fFovY, 30.0f);
    EXPECT_EQ(ball.m_fNear, 0.1f);
    EXPECT_EQ(ball.m_fFar, 10.0f);
    ExpectQuat(ball.m_qRotation, {0, -kEdgeT, 0, kEdgeC});
    EXPECT_FLOAT_EQ(ball.m_fTransX, 4 * 0.005f);
}

struct MatrixCase {
    const char* name;
    float q[4];
    float m[16];  // as glMultMatrixf reads it, column by column
};

class RotationMatrixTest : public ::testing::TestWithParam<MatrixCase> {};

TEST_P(RotationMatrixTest, Layout) {
    const MatrixCase& c = GetParam();
    float m[16];
    CTrackball::RotationMatrix(c.q, m);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(m[i], c.m[i], 1e-6) << "index " << i;
}

const float kHalfRoot2 = static_cast<float>(std::sqrt(0.5));

INSTANTIATE_TEST_SUITE_P(
    Quaternions, RotationMatrixTest,
    ::testing::Values(
        MatrixCase{"Identity", {0, 0, 0, 1}, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
        MatrixCase{"QuarterAboutX",
                   {kHalfRoot2, 0, 0, kHalfRoot2},
                   {1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1}},
        MatrixCase{"QuarterAboutY",
                   {0, kHalfRoot2, 0, kHalfRoot2},
                   {0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 0, 1}},
        MatrixCase{"QuarterAboutZ",
                   {0, 0, kHalfRoot2, kHalfRoot2},
                   {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
        MatrixCase{"ThirdAboutDiagonal",
                   {0.5f, 0.5f, 0.5f, 0.5f},
                   {0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1}},
        // A general case: every product term of the table counts.
        MatrixCase{
            "General",
            {0.1f, 0.2f, 0.3f, 0.4f},
            {1 - 2 * (0.04f + 0.09f), 2 * (0.02f - 0.12f), 2 * (0.03f + 0.08f), 0,
             2 * (0.02f + 0.12f), 1 - 2 * (0.09f + 0.01f), 2 * (0.06f - 0.04f), 0,
             2 * (0.03f - 0.08f), 2 * (0.06f + 0.04f), 1 - 2 * (0.04f + 0.01f), 0, 0, 0, 0, 1}}),
    [](const ::testing::TestParamInfo<MatrixCase>& info) { return info.param.name; });

}  // namespace
