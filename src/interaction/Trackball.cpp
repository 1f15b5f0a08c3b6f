/*
 * Turns each drag step into a small rotation between two points on a virtual sphere and multiplies
 * it onto the accumulated orientation, which ApplyTransform hands to GL as a matrix. BeginDrag
 * records the pointer; Rotate, Pan and Zoom measure from the recorded point and then move it on.
 * Rotate leaves its last step in m_qSpin, and after EndDrag every Spin call repeats that step.
 * SetProjection has to come before SetViewport, which reads its values, and Rotate needs the
 * viewport size.
 */
#include "interaction/Trackball.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

namespace {

// Compositions since the last renormalisation, shared by every trackball.
int s_nRenormalisationCounter = 0;

constexpr float kTrackballRadius = 0.8f;
constexpr int kRenormaliseAfter = 97;

void SetQuat(float q[4], float x, float y, float z, float w) {
    q[0] = x;
    q[1] = y;
    q[2] = z;
    q[3] = w;
}

void CopyVec(const float v[3], float out[3]) {
    out[0] = v[0];
    out[1] = v[1];
    out[2] = v[2];
}

void SubVec(const float a[3], const float b[3], float out[3]) {
    out[0] = a[0] - b[0];
    out[1] = a[1] - b[1];
    out[2] = a[2] - b[2];
}

void AddVec(const float a[3], const float b[3], float out[3]) {
    out[0] = a[0] + b[0];
    out[1] = a[1] + b[1];
    out[2] = a[2] + b[2];
}

void ScaleVec(float v[3], float s) {
    v[0] *= s;
    v[1] *= s;
    v[2] *= s;
}

void CrossVec(const float a[3], const float b[3], float out[3]) {
    // Built in a temporary so that out may be one of the inputs.
    float tmp[3];
    tmp[0] = a[1] * b[2] - a[2] * b[1];
    tmp[1] = a[2] * b[0] - a[0] * b[2];
    tmp[2] = a[0] * b[1] - a[1] * b[0];
    CopyVec(tmp, out);
}

float DotVec(const float a[3], const float b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

float LengthVec(const float v[3]) { return static_cast<float>(std::sqrt(DotVec(v, v))); }

void NormaliseVec(float v[3]) { ScaleVec(v, 1.0f / LengthVec(v)); }

// Height of (x, y) over the trackball: a sphere of radius r near the centre,
// the hyperbolic sheet r^2 / (2d) outside d = r / sqrt(2).
float SphereHeight(float r, float x, float y) {
    const float d = static_cast<float>(std::sqrt(x * x + y * y));
    // With r = 0.8 the surfaces meet at d = 0.566, where both are 0.566 high; at d = 0.8 the sheet
    // is 0.4 high. The centre falls to the sphere, so the division below never sees d = 0.
    if (r * 0.7071067811865476 > d)
        return static_cast<float>(
            std::sqrt(static_cast<double>(r) * r - static_cast<double>(d) * d));
    const double s = r * 0.7071067811865475;
    return static_cast<float>(s * s / d);
}

// Normalises the caller's axis in place. A quaternion holds the sine and cosine of half the angle.
void RotationFromAxisAngle(float axis[3], float phi, float q[4]) {
    NormaliseVec(axis);
    const float h = phi / 2.0f;
    const float s = static_cast<float>(std::sin(h));
    SetQuat(q, axis[0] * s, axis[1] * s, axis[2] * s, static_cast<float>(std::cos(h)));
}

// The rotation that carries the point p1 of the window onto p2, both in
// -1..+1 window coordinates.
void DragRotation(float p1x, float p1y, float p2x, float p2y, float q[4]) {
    // Equal points have a zero cross product, which gives no axis to normalise, so no movement is
    // the identity.
    if (p1x == p2x && p1y == p2y) {
        SetQuat(q, 0.0f, 0.0f, 0.0f, 1.0f);
        return;
    }
    const float r = kTrackballRadius;
    const float p1[3] = {p1x, p1y, SphereHeight(r, p1x, p1y)};
    const float p2[3] = {p2x, p2y, SphereHeight(r, p2x, p2y)};

    float axis[3];
    // This order gives the axis of the reverse turn. RotationMatrix writes the transposed matrix,
    // which reverses it again, so the model follows the pointer; change both or neither.
    CrossVec(p2, p1, axis);

    float d[3];
    SubVec(p1, p2, d);
    float t = LengthVec(d) * 0.625f;  // |D| / (2r)
    // Points out on the sheet can be more than 2r apart, and asin is undefined above 1. A distance
    // of 0.8 gives t = 0.5 and a turn of 60 degrees.
    if (t > 1.0f) t = 1.0f;
    if (t < -1.0f) t = -1.0f;
    const float phi = static_cast<float>(2.0 * std::asin(t));

    RotationFromAxisAngle(axis, phi, q);
}

// dest = q2 composed with q1 (q1 applied on top of q2); dest may alias either.
void ComposeRotation(const float q1[4], const float q2[4], float dest[4]) {
    float t1[3];
    float t2[3];
    float t3[3];
    float tf[4];

    CopyVec(q1, t1);
    ScaleVec(t1, q2[3]);
    CopyVec(q2, t2);
    ScaleVec(t2, q1[3]);
    // The sum is the quaternion product q2 * q1. As RotationMatrix transposes, its matrix equals
    // that of q1 times that of q2, so q2 acts first.
    CrossVec(q2, q1, t3);
    AddVec(t1, t2, tf);
    AddVec(t3, tf, tf);
    tf[3] = q1[3] * q2[3] - DotVec(q1, q2);

    SetQuat(dest, tf[0], tf[1], tf[2], tf[3]);

    // Rounding slowly pulls the length away from 1, which would scale the model. Every 98th
    // composition, whichever trackball makes it, divides its result by its length.
    if (++s_nRenormalisationCounter > kRenormaliseAfter) {
        s_nRenormalisationCounter = 0;
        const float len = static_cast<float>(std::sqrt(dest[0] * dest[0] + dest[1] * dest[1] +
                                                       dest[2] * dest[2] + dest[3] * dest[3]));
        for (int i = 0; i < 4; ++i) dest[i] /= len;
    }
}

}  // namespace

CTrackball::CTrackball() {
    SetQuat(m_qRotation, 0.0f, 0.0f, 0.0f, 1.0f);
    SetQuat(m_qSpin, 0.0f, 0.0f, 0.0f, 1.0f);
    m_bSpinning = 0;
    m_fTransX = 0.0f;
    m_fTransY = 0.0f;
    m_fTransZ = -5.0f;
}

CTrackball::~CTrackball() = default;

int CTrackball::RenormalisationCounter() { return s_nRenormalisationCounter; }

// Only stores the values; the GL projection changes at the next SetViewport. The move scale starts
// at the plain zoom rate until Zoom ties it to the distance.
void CTrackball::SetProjection(float zoomRate, float fovy, float zNear, float zFar) {
    m_fZoomRate = zoomRate;
    m_fMoveScale = zoomRate;
    m_fFovY = fovy;
    m_fNear = zNear;
    m_fFar = zFar;
}

// Needs a current GL context and a height other than 0, the divisor of the aspect ratio. Leaves
// the modelview matrix selected.
void CTrackball::SetViewport(int width, int height) {
    glViewport(0, 0, width, height);
    m_nWidth = width;
    m_nHeight = height;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(m_fFovY, static_cast<double>(width) / static_cast<double>(height), m_fNear,
                   m_fFar);
    glMatrixMode(GL_MODELVIEW);
}

// Multiplies onto the current matrix without resetting it. GL applies the last call first, so the
// model turns about its own origin and is then moved.
void CTrackball::ApplyTransform() {
    float m[16];
    glTranslatef(m_fTransX, m_fTransY, m_fTransZ);
    RotationMatrix(m_qRotation, m);
    glMultMatrixf(m);
}

int CTrackball::BeginDrag(int x, int y) {
    m_nLastX = x;
    m_nLastY = y;
    // Grabbing a spinning model stops it and forgets the old step, so a click without movement
    // doesn't set it off again at EndDrag.
    if (m_bSpinning) {
        m_bSpinning = 0;
        SetQuat(m_qSpin, 0.0f, 0.0f, 0.0f, 1.0f);
    }
    return 1;
}

int CTrackball::EndDrag() {
    m_bSpinning = 1;
    return 1;
}

int CTrackball::Rotate(int x, int y) {
    const float w = static_cast<float>(m_nWidth);
    const float h = static_cast<float>(m_nHeight);
    // Pixels become -1..+1 with y turned upwards: in a 400 x 400 window, (300, 100) becomes (0.5,
    // 0.5).
    const float p1x = (2.0f * m_nLastX - w) / w;
    const float p1y = (h - 2.0f * m_nLastY) / h;
    const float p2x = (2.0f * x - w) / w;
    const float p2y = (h - 2.0f * y) / h;

    DragRotation(p1x, p1y, p2x, p2y, m_qSpin);
    ComposeRotation(m_qSpin, m_qRotation, m_qRotation);

    m_nLastX = x;
    m_nLastY = y;
    return 1;
}

int CTrackball::Pan(int x, int y) {
    m_fTransX += static_cast<float>(x - m_nLastX) * m_fMoveScale;
    m_fTransY += static_cast<float>(m_nLastY - y) * m_fMoveScale;
    m_nLastX = x;
    m_nLastY = y;
    return 1;
}

int CTrackball::Zoom(int x, int y) {
    m_fTransZ += static_cast<float>(m_nLastY - y) * m_fMoveScale;
    // Steps shrink as the model nears: at z = -5 and a rate of 0.01, a pixel moves 0.05. Pan uses
    // the same scale. Only y zooms; x is just recorded.
    m_fMoveScale = std::fabs(m_fTransZ) * m_fZoomRate;
    m_nLastX = x;
    m_nLastY = y;
    return 1;
}

int CTrackball::Spin() {
    // 0 tells the caller that the orientation has not changed.
    if (!m_bSpinning) return 0;
    ComposeRotation(m_qSpin, m_qRotation, m_qRotation);
    return 1;
}

// Expects a unit quaternion. Read in GL's column order, this is the transpose of the usual matrix
// and so the inverse rotation, which DragRotation and ComposeRotation count on.
void CTrackball::RotationMatrix(const float q[4], float m[16]) {
    const float x = q[0];
    const float y = q[1];
    const float z = q[2];
    const float w = q[3];

    m[0] = 1.0f - 2.0f * (y * y + z * z);
    m[1] = 2.0f * (x * y - z * w);
    m[2] = 2.0f * (z * x + y * w);
    m[3] = 0.0f;

    m[4] = 2.0f * (x * y + z * w);
    m[5] = 1.0f - 2.0f * (z * z + x * x);
    m[6] = 2.0f * (y * z - x * w);
    m[7] = 0.0f;

    m[8] = 2.0f * (z * x - y * w);
    m[9] = 2.0f * (y * z + x * w);
    m[10] = 1.0f - 2.0f * (y * y + x * x);
    m[11] = 0.0f;

    m[12] = 0.0f;
    m[13] = 0.0f;
    m[14] = 0.0f;
    m[15] = 1.0f;
}
