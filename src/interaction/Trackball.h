// The view's camera: a virtual trackball that turns pointer steps into
// rotation (unit quaternion), pan and zoom, and sets the GL transforms.
#pragma once

class CTrackball {
public:
    CTrackball();
    virtual ~CTrackball();

    void SetProjection(float zoomRate, float fovy, float zNear, float zFar);
    void SetViewport(int width, int height);  // glViewport and gluPerspective
    void ApplyTransform();                    // glTranslatef, glMultMatrixf

    int BeginDrag(int x, int y);
    int EndDrag();
    int Rotate(int x, int y);
    int Pan(int x, int y);
    int Zoom(int x, int y);
    int Spin();

    // The 16 floats handed to glMultMatrixf for quaternion q (x, y, z, w).
    static void RotationMatrix(const float q[4], float m[16]);

    // Compositions since the last renormalisation (one count for all trackballs).
    static int RenormalisationCounter();

    float m_fFovY = 0.0f;
    float m_fNear = 0.0f;
    float m_fFar = 0.0f;
    int m_nWidth = 0;
    int m_nHeight = 0;
    float m_fZoomRate = 0.0f;
    float m_fMoveScale = 0.0f;
    float m_qRotation[4];
    float m_qSpin[4];
    int m_bSpinning;
    int m_nLastX = 0;
    int m_nLastY = 0;
    float m_fTransX;
    float m_fTransY;
    float m_fTransZ;
};
