// The matrices the trackball hands to OpenGL: the perspective projection of
// the viewport and the model-view transform (translation, then rotation).
#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "RenderFixture.h"

namespace {

// OpenGL returns matrices column by column, so p[10] and p[14] hold the depth terms and p[11] the
// -1 that puts the eye distance into w. Only p[0] depends on the aspect: 2.414 for 1.0, 1.207 for
// 2.0.
void ExpectPerspective(double aspect) {
    GLdouble p[16];
    glGetDoublev(GL_PROJECTION_MATRIX, p);
    const double f = 1.0 / std::tan(22.5 * M_PI / 180.0);
    const double zNear = 0.005f;  // the float values gluPerspective was given
    const double zFar = 100.0;
    const double expected[16] = {f / aspect,
                                 0,
                                 0,
                                 0,
                                 0,
                                 f,
                                 0,
                                 0,
                                 0,
                                 0,
                                 (zFar + zNear) / (zNear - zFar),
                                 -1,
                                 0,
                                 0,
                                 2 * zFar * zNear / (zNear - zFar),
                                 0};
    // The tolerance is relative because p[14] is only about -0.01; the 1e-9 is what remains for
    // the zero elements.
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(p[i], expected[i], 1e-5 * std::fabs(expected[i]) + 1e-9) << "index " << i;
}

using TrackballMatrixTest = RenderTest;

TEST_F(TrackballMatrixTest, ViewportSetsViewportAndPerspective) {
    ExpectPerspective(1.0);  // the square window of the fixture

    view.m_pTrackball->SetViewport(200, 100);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 0);
    EXPECT_EQ(viewport[1], 0);
    EXPECT_EQ(viewport[2], 200);
    EXPECT_EQ(viewport[3], 100);
    ExpectPerspective(2.0);
    GLint mode = 0;
    // Later transforms multiply into the current matrix, so SetViewport must not leave the
    // projection selected.
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
}

TEST_F(TrackballMatrixTest, TransformTranslatesTheTurnedModel) {
    CTrackball& ball = *view.m_pTrackball;
    // A unit quaternion: 0.01 + 0.04 + 0.09 + 0.86 = 1.
    const float q[4] = {0.1f, 0.2f, 0.3f, 0.9273618f};
    std::copy(q, q + 4, ball.m_qRotation);
    ball.m_fTransX = 0.5f;
    ball.m_fTransY = -0.25f;
    ball.m_fTransZ = -3.0f;

    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    // From the identity, the matrix read back holds nothing but what ApplyTransform multiplied in.
    glLoadIdentity();
    ball.ApplyTransform();
    GLfloat m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    glPopMatrix();

    float rotation[16];
    CTrackball::RotationMatrix(q, rotation);
    // The first three columns are the pure rotation. The last must be the translation unchanged;
    // rotating after translating would have turned it as well.
    for (int i = 0; i < 12; ++i) EXPECT_NEAR(m[i], rotation[i], 1e-6) << "index " << i;
    EXPECT_FLOAT_EQ(m[12], 0.5f);
    EXPECT_FLOAT_EQ(m[13], -0.25f);
    EXPECT_FLOAT_EQ(m[14], -3.0f);
    EXPECT_FLOAT_EQ(m[15], 1.0f);
}

}  // namespace
