// One frame of the view, drawn and presented at once, and the settings that
// turn into OpenGL state.
#include <GL/gl.h>

#include "render/KavoView.h"

namespace {

// Set while a frame is being drawn: a frame asked for meanwhile is dropped.
int s_bDrawing = 0;

}  // namespace

void CKavoView::DrawFrame() {
    if (s_bDrawing) return;
    s_bDrawing = 1;

    // Wireframe shows every outline over mid grey, whatever the background.
    if (m_bWireframe) {
        glDisable(GL_CULL_FACE);
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        glClearColor(0.5f, 0.5f, 0.5f, 0.0f);
    } else {
        glEnable(GL_CULL_FACE);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glClearColor(m_fBackRed, m_fBackGreen, m_fBackBlue, 0.0f);
    }
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor3f(1.0f, 1.0f, 1.0f);

    glPushMatrix();
    m_pTrackball->ApplyTransform();
    DrawModel();
    glPopMatrix();

    glFinish();
    m_host.SwapBuffers();
    s_bDrawing = 0;
}

void CKavoView::ApplyRenderSettings() {
    if (m_bLinearFilter) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glEnable(GL_LINE_SMOOTH);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glDisable(GL_LINE_SMOOTH);
    }
    glShadeModel(m_bFlatShading ? GL_FLAT : GL_SMOOTH);
    m_doc.m_bListsBuilt = 0;
}
