// The view's commands and update handlers: model stepping, render mode,
// inertia, window-size presets, the Settings and Data information dialogs.
#include <cstdint>

#include "interaction/DataInfoDlg.h"
#include "interaction/SettingsDlg.h"
#include "platform/CommandIds.h"
#include "render/KavoView.h"

namespace {

// The single-precision constant nearest to 1/255: a colour byte times it.
constexpr float kByteToUnit = 0.003921569f;

// The size presets give the frame's outer size: the client height plus this.
constexpr int kFrameExtraHeight = 48;

// Red is at shift 0, green at 8 and blue at 16: 0x00FF8000 gives 0, about 0.502 and 1.
float ColorChannel(uint32_t color, int shift) {
    return static_cast<float>((color >> shift) & 0xFF) * kByteToUnit;
}

// Signed and wider than the count, so that an empty set gives -1 and no index from 0 up compares
// below it.
int64_t LastModelIndex(const MODELSET& set) { return static_cast<int64_t>(set.nObjects) - 1; }

}  // namespace

// True means the id was handled here; false leaves it to the caller.
bool CKavoView::OnCommand(unsigned id) {
    switch (id) {
        case ID_MODEL_PREV:
            OnModelPrev();
            return true;
        case ID_MODEL_NEXT:
            OnModelNext();
            return true;
        case ID_RENDER_WIREFRAME:
            SetRenderMode(false);
            return true;
        case ID_RENDER_SHADING:
            SetRenderMode(true);
            return true;
        case ID_RENDER_TOGGLE:
            SetRenderMode(!m_bShaded);
            return true;
        case ID_OPTION_INERTIA:
            OnOptionInertia();
            return true;
        case ID_SIZE_320X240:
            SetSizePreset(m_bSize320x240, 320, 240);
            return true;
        case ID_SIZE_320X320:
            SetSizePreset(m_bSize320x320, 320, 320);
            return true;
        case ID_SIZE_512X512:
            SetSizePreset(m_bSize512x512, 512, 512);
            return true;
        case ID_SIZE_640X480:
            SetSizePreset(m_bSize640x480, 640, 480);
            return true;
        case ID_OPTION_SETTINGS:
            OnOptionSettings();
            return true;
        case ID_OPTION_DATAINFO:
            OnOptionDataInfo();
            return true;
        default:
            return false;
    }
}

// Fills in ui for the ids that have a state to show. The render toggle, inertia and Settings
// commands have no case, so they return false with ui untouched.
bool CKavoView::OnUpdateCommand(unsigned id, CCmdUI& ui) {
    const MODELSET* set = m_doc.m_pModelSet;
    switch (id) {
        case ID_MODEL_PREV:
            ui.enabled = set && m_nCurrentModel > 0;
            return true;
        case ID_MODEL_NEXT:
            ui.enabled = set && m_nCurrentModel < LastModelIndex(*set);
            return true;
        case ID_RENDER_WIREFRAME:
            ui.checked = m_bWireframe != 0;
            return true;
        case ID_RENDER_SHADING:
            ui.checked = m_bShaded != 0;
            return true;
        case ID_SIZE_320X240:
            ui.checked = m_bSize320x240 != 0;
            return true;
        case ID_SIZE_320X320:
            ui.checked = m_bSize320x320 != 0;
            return true;
        case ID_SIZE_512X512:
            ui.checked = m_bSize512x512 != 0;
            return true;
        case ID_SIZE_640X480:
            ui.checked = m_bSize640x480 != 0;
            return true;
        case ID_OPTION_DATAINFO:
            // Only ever disables; with a set loaded, the caller's value stands.
            if (!set) ui.enabled = false;
            return true;
        default:
            return false;
    }
}

// Stepping stops at both ends; the view's copy follows the document's index.
void CKavoView::OnModelPrev() {
    if (m_doc.m_nModelIndex != 0) --m_doc.m_nModelIndex;
    m_nCurrentModel = m_doc.m_nModelIndex;
    DrawFrame();
}

void CKavoView::OnModelNext() {
    const MODELSET* set = m_doc.m_pModelSet;
    // With 3 objects the last index is 2, so a step from 2 stays there. The frame is drawn again
    // even then.
    if (set && m_doc.m_nModelIndex < LastModelIndex(*set)) ++m_doc.m_nModelIndex;
    m_nCurrentModel = m_doc.m_nModelIndex;
    DrawFrame();
}

// A new render mode needs new display lists.
void CKavoView::SetRenderMode(bool shaded) {
    // The two flags are kept opposite, since the menu's check marks read them separately.
    m_bShaded = shaded ? 1 : 0;
    m_bWireframe = shaded ? 0 : 1;
    // Must be cleared before DrawFrame, or the frame would be drawn with the lists of the old
    // mode.
    m_doc.m_bListsBuilt = 0;
    DrawFrame();
}

// The flag and the timer change together: outside the Settings dialog, the timer is meant to run
// exactly while m_bInertia is set.
void CKavoView::OnOptionInertia() {
    if (!m_bInertia) {
        m_bInertia = 1;
        m_host.SetTimer(kInertiaTimerId, kInertiaTimerMs);
    } else {
        m_bInertia = 0;
        m_host.KillTimer(kInertiaTimerId);
    }
}

void CKavoView::SetSizePreset(int& flag, int width, int height) {
    m_bSize320x240 = 0;
    m_bSize320x320 = 0;
    m_bSize512x512 = 0;
    m_bSize640x480 = 0;
    // flag refers to one of the four members just cleared, so it has to be set after them; this
    // leaves exactly one preset checked.
    flag = 1;
    const HostRect frame = m_host.GetFrameRect();
    // The frame keeps its top left corner. The 320 x 240 preset asks for a frame of 320 x 288.
    m_host.MoveFrame(frame.left, frame.top, width, height + kFrameExtraHeight);
    DrawFrame();
}

// The dialog edits copies; only OK writes them back. Nothing spins while the
// dialog is open.
void CKavoView::OnOptionSettings() {
    CSettingsDlg dialog;
    dialog.m_bLinear = m_bLinearFilter;
    dialog.m_bInertia = m_bInertia;
    dialog.m_bFlat = m_bFlatShading;
    dialog.m_crBack = m_crBackground;

    // Tests the setting from before the dialog, as that is what decides whether a timer is running
    // now.
    if (m_bInertia) m_host.KillTimer(kInertiaTimerId);

    if (m_host.RunSettingsDialog(dialog) == IDOK) {
        m_crBackground = dialog.m_crBack;
        // The float channels are derived from m_crBackground and must change with it, or the
        // background drawn would differ from the colour the dialog shows next time.
        m_fBackRed = ColorChannel(dialog.m_crBack, 0);
        m_fBackGreen = ColorChannel(dialog.m_crBack, 8);
        m_fBackBlue = ColorChannel(dialog.m_crBack, 16);
        m_bLinearFilter = dialog.m_bLinear;
        m_bInertia = dialog.m_bInertia;
        m_bFlatShading = dialog.m_bFlat;
        // Applied before drawing, so that this frame already shows the new settings.
        ApplyRenderSettings();
        DrawFrame();
    }

    // Reads the flag again after the dialog: Cancel restarts the timer that was stopped above,
    // while OK starts it or leaves it off as the check box says.
    if (m_bInertia) m_host.SetTimer(kInertiaTimerId, kInertiaTimerMs);
}

void CKavoView::OnOptionDataInfo() {
    const MODELSET* set = m_doc.m_pModelSet;
    // The command is disabled without a set, but this check also covers a call that arrives
    // anyway, since MakeDataInfo needs a set to refer to.
    if (!set) return;

    // The figures are worked out once, before the dialog opens, and nothing is read back from it.
    CDataInfoDlg dialog = MakeDataInfo(*set, m_doc.m_strFileName, m_nCurrentModel);
    m_host.RunDataInfoDialog(dialog);
}
