// The view's pointer and timer handlers: left drag rotates, Shift with left
// drag pans, right drag zooms; the inertia timer re-applies the last step.
#include "render/KavoView.h"

void CKavoView::OnMouseMove(unsigned flags, int x, int y) {
    int redraw = 0;
    if (flags & MK_LBUTTON) {
        if (flags & MK_SHIFT)
            redraw = m_pTrackball->Pan(x, y);
        else
            redraw = m_pTrackball->Rotate(x, y);
    } else if (flags & MK_RBUTTON) {
        redraw = m_pTrackball->Zoom(x, y);
    }
    if (redraw) DrawFrame();
}

// Either button: the first press captures the pointer; every press stops a
// running spin.
void CKavoView::OnLButtonDown(unsigned /*flags*/, int x, int y) {
    if (!m_bDragging) {
        m_bDragging = 1;
        m_host.SetCapture();
    }
    if (m_pTrackball->BeginDrag(x, y)) DrawFrame();
}

void CKavoView::OnRButtonDown(unsigned flags, int x, int y) { OnLButtonDown(flags, x, y); }

// Either button: the capture ends when no button is left down; every release
// arms the spin.
void CKavoView::OnLButtonUp(unsigned flags, int /*x*/, int /*y*/) {
    if (!(flags & (MK_LBUTTON | MK_RBUTTON))) {
        m_bDragging = 0;
        m_host.ReleaseCapture();
    }
    if (m_pTrackball->EndDrag()) DrawFrame();
}

void CKavoView::OnRButtonUp(unsigned flags, int x, int y) { OnLButtonUp(flags, x, y); }

void CKavoView::OnTimer(unsigned /*id*/) {
    if (m_pTrackball->Spin()) DrawFrame();
}
