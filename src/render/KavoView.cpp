// The view's construction, window lifecycle and paint.
#include "render/KavoView.h"

CKavoView::CKavoView(CKavoDoc& doc, IViewHost& host)
    : m_pTrackball(new CTrackball), m_doc(doc), m_host(host) {}

CKavoView::~CKavoView() { delete m_pTrackball; }

// The view stays up even when the OpenGL set-up failed.
int CKavoView::OnCreate() {
    SetupOpenGL();
    return 0;
}

// Every document opened in the window starts with its first model.
void CKavoView::OnInitialUpdate() {
    m_doc.m_nModelIndex = 0;
    m_nCurrentModel = 0;
}

// A minimised window keeps its size and projection. A window that shrank is
// repainted at once, still with the old projection.
void CKavoView::OnSize(int cx, int cy) {
    if (cy <= 0) return;
    if (cx < m_rcClient.right || cy < m_rcClient.bottom) m_host.RedrawNow();
    m_rcClient.right = cx;
    m_rcClient.bottom = cy;
    m_pTrackball->SetViewport(cx, cy);
}

// Every frame clears the whole window itself.
int CKavoView::OnEraseBkgnd() { return 1; }

void CKavoView::OnDraw() { DrawFrame(); }

void CKavoView::OnDestroy() {
    m_host.KillTimer(kInertiaTimerId);
    ReleaseOpenGL();
}
