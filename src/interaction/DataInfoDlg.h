// What the Data information dialog shows: five figures as text (UTF-8),
// computed by the view's command before the dialog runs.
#pragma once

#include <string>

class CDataInfoDlg {
public:
    std::string m_strObjects;          // number of objects
    std::string m_strTotalPolygons;    // coloured polygons of all objects
    std::string m_strTexture;          // "あり" or "なし"
    std::string m_strCurrentPolygons;  // coloured polygons of the object on display
    std::string m_strFile;             // file name without its folder
};

struct MODELSET;

// The figures for set, the name of its file and the object on display. An
// index that names no object of the set counts as an object without polygons.
CDataInfoDlg MakeDataInfo(const MODELSET& set, const std::string& fileName, int currentModel);
