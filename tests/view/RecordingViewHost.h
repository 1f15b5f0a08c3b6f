// An IViewHost for tests: records what the view asks of its window, in order,
// as short texts ("SetTimer 1 16", "MoveFrame 10 20 320 288"), and answers
// from scripted values. Queries (client and frame rectangle, current
// context) are answered but not recorded.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "interaction/DataInfoDlg.h"
#include "interaction/SettingsDlg.h"
#include "platform/Host.h"

// Stands in for the view's window: a test sets the public answer fields, drives the view, then
// checks the call texts and the copies of what was handed over. Nothing is drawn or scheduled
// here, since timers, capture, redraws and swaps leave only their text, so a test has to deliver
// timer ticks itself. The context flag is the one answer that the view's own calls change.
class RecordingViewHost : public IViewHost {
public:
    // Scripted answers.
    int chosenFormat = 1;  // ChoosePixelFormat's answer
    // When false, SetPixelFormat reports failure but still records the call and its request.
    bool setFormatSucceeds = true;
    PixelFormat describedFormat;  // DescribePixelFormat's answer
    // A test can preset this to true to begin with a context already current.
    bool hasContext = false;      // CreateContext sets it, DeleteCurrentContext clears it
    HostRect clientRect;
    HostRect frameRect;
    // The answer does not control settingsEdit, which changes the dialog even when this stays
    // IDCANCEL.
    int settingsAnswer = IDCANCEL;
    std::function<void(CSettingsDlg&)> settingsEdit;  // the user's changes before the answer

    // What the view handed over.
    std::vector<std::string> calls;
    // ChoosePixelFormat and SetPixelFormat both overwrite this, so it holds the later request.
    PixelFormat requestedFormat;
    std::vector<PaletteEntry> realizedPalette;
    std::vector<CSettingsDlg> settingsShown;  // as each Settings dialog opened
    std::vector<CDataInfoDlg> dataInfoShown;

    // Compares whole texts, arguments included: after SetTimer(1, 16), "SetTimer 1 16" counts 1
    // and "SetTimer" counts 0.
    int Count(const std::string& call) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }
    int Frames() const { return Count("SwapBuffers"); }

    int ChoosePixelFormat(const PixelFormat& request) override {
        requestedFormat = request;
        calls.push_back("ChoosePixelFormat");
        return chosenFormat;
    }
    bool SetPixelFormat(int format, const PixelFormat& request) override {
        requestedFormat = request;
        calls.push_back("SetPixelFormat " + std::to_string(format));
        return setFormatSucceeds;
    }
    PixelFormat DescribePixelFormat() override { return describedFormat; }
    int RealizePalette(const PaletteEntry* entries, int count) override {
        // Replaces the earlier palette with a copy, so the test can read it after the caller's
        // array is gone; entries must hold count elements.
        realizedPalette.assign(entries, entries + count);
        calls.push_back("RealizePalette " + std::to_string(count));
        return count;
    }
    void RestorePalette() override { calls.push_back("RestorePalette"); }
    void CreateContext() override {
        hasContext = true;
        calls.push_back("CreateContext");
    }
    bool HasCurrentContext() override { return hasContext; }
    void DeleteCurrentContext() override {
        hasContext = false;
        calls.push_back("DeleteCurrentContext");
    }

    HostRect GetClientRect() override { return clientRect; }
    void RedrawNow() override { calls.push_back("RedrawNow"); }
    void SwapBuffers() override { calls.push_back("SwapBuffers"); }

    void SetTimer(unsigned id, unsigned ms) override {
        calls.push_back("SetTimer " + std::to_string(id) + " " + std::to_string(ms));
    }
    void KillTimer(unsigned id) override { calls.push_back("KillTimer " + std::to_string(id)); }
    void SetCapture() override { calls.push_back("SetCapture"); }
    void ReleaseCapture() override { calls.push_back("ReleaseCapture"); }

    HostRect GetFrameRect() override { return frameRect; }
    void MoveFrame(int x, int y, int width, int height) override {
        calls.push_back("MoveFrame " + std::to_string(x) + " " + std::to_string(y) + " " +
                        std::to_string(width) + " " + std::to_string(height));
    }

    int RunSettingsDialog(CSettingsDlg& dialog) override {
        // Copied before settingsEdit runs, so the record keeps the values the view supplied, not
        // the simulated user's changes.
        settingsShown.push_back(dialog);
        calls.push_back("RunSettingsDialog");
        // An empty function would throw when called, hence the test; without one the dialog goes
        // back unchanged.
        if (settingsEdit) settingsEdit(dialog);
        return settingsAnswer;
    }
    int RunDataInfoDialog(CDataInfoDlg& dialog) override {
        dataInfoShown.push_back(dialog);
        calls.push_back("RunDataInfoDialog");
        return IDOK;
    }
};
