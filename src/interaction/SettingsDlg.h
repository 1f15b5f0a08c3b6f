// What the Settings dialog edits: copies of the view's settings, filled by
// the Settings command before the dialog runs and read back after OK.
#pragma once

#include <cstdint>

class CSettingsDlg {
public:
    uint32_t m_crBack = 0;  // background colour 0x00BBGGRR, shown in the swatch
    int m_bLinear = 0;      // check box: linear interpolation
    int m_bInertia = 0;     // check box: inertia
    int m_bFlat = 0;        // check box: flat shading
};
