/*
 * Sends menu command identifiers to the view and checks what they do to the view, the document and
 * the host. A test prepares state, often with Load, sends a command through Run, then compares
 * fields of both objects and the host's log of calls, where a drawn frame appears as SwapBuffers.
 * Update asks separately for a menu item's enabled and checked state. The log keeps its order, so
 * several tests also pin the sequence of timer, dialog and drawing calls.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ViewFixture.h"
#include "platform/CommandIds.h"

namespace {

using Calls = std::vector<std::string>;

class CommandTest : public ViewTest {
protected:
    // Fits only commands that have an update handler: for ID_RENDER_TOGGLE, ID_OPTION_INERTIA or
    // ID_OPTION_SETTINGS OnUpdateCommand returns false, and asking here would fail the test. Each
    // query starts from a fresh CCmdUI.
    CCmdUI Update(unsigned id) {
        CCmdUI ui;
        EXPECT_TRUE(view.OnUpdateCommand(id, ui)) << id;
        return ui;
    }
    void Run(unsigned id) { EXPECT_TRUE(view.OnCommand(id)) << id; }
    bool Enabled(unsigned id) { return Update(id).enabled; }

    // Replaces the set as a load does, without the view's first update (an
    // open that failed after its load step).
    void ReplaceSetWithoutUpdate(const std::vector<PolygonCounts>& objects) {
        // Needs a set from an earlier Load. The contents go first, then the MODELSET itself, so
        // the two calls cannot be swapped. The view is not told: its m_nCurrentModel keeps the old
        // value while the document's index returns to 0.
        doc.m_pParser->FreeModelSet(doc.m_pModelSet);
        free(doc.m_pModelSet);
        doc.m_pModelSet = MakeModelSet(objects);
        doc.m_nModelIndex = 0;
        doc.m_bModelLoaded = 1;
        doc.m_bListsBuilt = 0;
    }
};

// --- Stepping ---------------------------------------------------------------

TEST_F(CommandTest, SteppingStopsAtBothEnds) {
    Load({{1, 0, 0, 0}, {2, 0, 0, 0}, {3, 0, 0, 0}});
    EXPECT_FALSE(Enabled(ID_MODEL_PREV));
    EXPECT_TRUE(Enabled(ID_MODEL_NEXT));

    // The repeated last value is a step at the end: with three objects the third Next stays at 2,
    // and on the way back the third Prev stays at 0.
    const int expected[] = {1, 2, 2};
    for (int index : expected) {
        Run(ID_MODEL_NEXT);
        EXPECT_EQ(doc.m_nModelIndex, index);
        EXPECT_EQ(view.m_nCurrentModel, index);
    }
    EXPECT_TRUE(Enabled(ID_MODEL_PREV));
    EXPECT_FALSE(Enabled(ID_MODEL_NEXT));

    const int back[] = {1, 0, 0};
    for (int index : back) {
        Run(ID_MODEL_PREV);
        EXPECT_EQ(doc.m_nModelIndex, index);
        EXPECT_EQ(view.m_nCurrentModel, index);
    }
    EXPECT_FALSE(Enabled(ID_MODEL_PREV));
    // Three steps each way; neither Load nor the queries through Enabled add a frame.
    EXPECT_EQ(host.Frames(), 6);  // every step draws, also at the ends
}

TEST_F(CommandTest, MiddleObjectEnablesBothSteps) {
    Load({{1, 0, 0, 0}, {2, 0, 0, 0}, {3, 0, 0, 0}});
    Run(ID_MODEL_NEXT);
    EXPECT_TRUE(Enabled(ID_MODEL_PREV));
    EXPECT_TRUE(Enabled(ID_MODEL_NEXT));
}

TEST_F(CommandTest, OneObjectDisablesBothSteps) {
    Load({{1, 0, 0, 0}});
    EXPECT_FALSE(Enabled(ID_MODEL_PREV));
    EXPECT_FALSE(Enabled(ID_MODEL_NEXT));
    // A disabled item does not block the command itself: OnCommand still accepts it and has to
    // hold the index at 0, here both first and last.
    Run(ID_MODEL_NEXT);
    Run(ID_MODEL_PREV);
    EXPECT_EQ(doc.m_nModelIndex, 0);
    EXPECT_EQ(view.m_nCurrentModel, 0);
}

TEST_F(CommandTest, NoSetDisablesSteppingButStillDraws) {
    EXPECT_FALSE(Enabled(ID_MODEL_PREV));
    EXPECT_FALSE(Enabled(ID_MODEL_NEXT));
    Run(ID_MODEL_NEXT);
    Run(ID_MODEL_PREV);
    EXPECT_EQ(doc.m_nModelIndex, 0);
    EXPECT_EQ(host.Frames(), 2);
}

// After a failed decode the kept set is still stepped through, while the
// frames show the placeholder and drop the view's copy back to 0.
TEST_F(CommandTest, SteppingFollowsTheSetNotTheLoadedFlag) {
    Load({{1, 0, 0, 0}, {2, 0, 0, 0}, {3, 0, 0, 0}});
    doc.m_bModelLoaded = 0;
    Run(ID_MODEL_NEXT);
    EXPECT_EQ(doc.m_nModelIndex, 1);
    EXPECT_EQ(view.m_nCurrentModel, 0);
    EXPECT_TRUE(Enabled(ID_MODEL_NEXT));
    // Reaching 2 shows that the step counts from the document's index 1; from the view's 0 it
    // would end at 1 again.
    Run(ID_MODEL_NEXT);
    EXPECT_EQ(doc.m_nModelIndex, 2);
}

// --- Render mode ------------------------------------------------------------

TEST_F(CommandTest, RenderModesSwitchAndMakeTheListsStale) {
    EXPECT_TRUE(Update(ID_RENDER_WIREFRAME).checked);
    EXPECT_FALSE(Update(ID_RENDER_SHADING).checked);

    // Covers a change in each direction, the toggle both ways, and choosing a mode that is already
    // on, which must reset the lists and draw as well.
    struct {
        unsigned id;
        bool shaded;
    } const steps[] = {{ID_RENDER_SHADING, true},    {ID_RENDER_TOGGLE, false},
                       {ID_RENDER_TOGGLE, true},     {ID_RENDER_WIREFRAME, false},
                       {ID_RENDER_WIREFRAME, false}, {ID_RENDER_SHADING, true},
                       {ID_RENDER_SHADING, true}};
    int frames = 0;
    for (const auto& step : steps) {
        // Set again before each step, so the 0 checked below comes from this command and not from
        // the one before.
        doc.m_bListsBuilt = 1;
        Run(step.id);
        EXPECT_EQ(view.m_bShaded, step.shaded ? 1 : 0);
        EXPECT_EQ(view.m_bWireframe, step.shaded ? 0 : 1);
        EXPECT_EQ(doc.m_bListsBuilt, 0);
        EXPECT_EQ(host.Frames(), ++frames);

        const CCmdUI wire = Update(ID_RENDER_WIREFRAME);
        const CCmdUI shade = Update(ID_RENDER_SHADING);
        EXPECT_EQ(wire.checked, !step.shaded);
        EXPECT_EQ(shade.checked, step.shaded);
        EXPECT_TRUE(wire.enabled);
        EXPECT_TRUE(shade.enabled);
    }
}

// --- Inertia ----------------------------------------------------------------

TEST_F(CommandTest, InertiaStartsAndStopsTheTimerWithoutDrawing) {
    ball().EndDrag();  // a released drag
    Run(ID_OPTION_INERTIA);
    EXPECT_EQ(view.m_bInertia, 1);
    Run(ID_OPTION_INERTIA);
    EXPECT_EQ(view.m_bInertia, 0);
    // This is the whole log, so a SwapBuffers from either command would fail here. EndDrag armed
    // the spin, and the check after this one shows that switching inertia off stops the timer but
    // leaves the trackball armed.
    EXPECT_EQ(host.calls, (Calls{"SetTimer 1 16", "KillTimer 1"}));
    EXPECT_EQ(ball().m_bSpinning, 1);
}

// --- Window-size presets ----------------------------------------------------

struct PresetCase {
    const char* name;
    unsigned id;
    // Pointer to the view's flag for this preset, so one test body can tell the chosen flag from
    // the other three.
    int CKavoView::*flag;
    const char* move;
};

class PresetTest : public CommandTest, public ::testing::WithParamInterface<PresetCase> {};

TEST_P(PresetTest, MovesTheFrameAndChecksOnlyItself) {
    const PresetCase& c = GetParam();
    // The first two numbers must return in the logged move, as a preset keeps the frame's
    // position; the old extent has no part in the result.
    host.frameRect = {30, 40, 500, 700};
    Run(c.id);
    EXPECT_EQ(host.calls, (Calls{c.move, "SwapBuffers"}));

    const std::pair<unsigned, int CKavoView::*> presets[] = {
        {ID_SIZE_320X240, &CKavoView::m_bSize320x240},
        {ID_SIZE_320X320, &CKavoView::m_bSize320x320},
        {ID_SIZE_512X512, &CKavoView::m_bSize512x512},
        {ID_SIZE_640X480, &CKavoView::m_bSize640x480}};
    // Comparing pointers to members finds the chosen row: its flag is 1 and its item checked, the
    // other three are 0 and unchecked.
    for (const auto& [id, flag] : presets) {
        EXPECT_EQ(view.*flag, flag == c.flag ? 1 : 0) << id;
        const CCmdUI ui = Update(id);
        EXPECT_EQ(ui.checked, flag == c.flag) << id;
        EXPECT_TRUE(ui.enabled) << id;
    }
}

// Widths pass through unchanged, while the frame height is the preset's plus 48: 240 + 48 = 288,
// 320 + 48 = 368, 512 + 48 = 560 and 480 + 48 = 528.
INSTANTIATE_TEST_SUITE_P(
    Sizes, PresetTest,
    ::testing::Values(PresetCase{"Size320x240", ID_SIZE_320X240, &CKavoView::m_bSize320x240,
                                 "MoveFrame 30 40 320 288"},
                      // Already checked at start: still moves and draws.
                      PresetCase{"Size320x320", ID_SIZE_320X320, &CKavoView::m_bSize320x320,
                                 "MoveFrame 30 40 320 368"},
                      PresetCase{"Size512x512", ID_SIZE_512X512, &CKavoView::m_bSize512x512,
                                 "MoveFrame 30 40 512 560"},
                      PresetCase{"Size640x480", ID_SIZE_640X480, &CKavoView::m_bSize640x480,
                                 "MoveFrame 30 40 640 528"}),
    [](const ::testing::TestParamInfo<PresetCase>& info) { return info.param.name; });

TEST_F(CommandTest, StartsWithThe320x320Preset) {
    EXPECT_FALSE(Update(ID_SIZE_320X240).checked);
    EXPECT_TRUE(Update(ID_SIZE_320X320).checked);
    EXPECT_FALSE(Update(ID_SIZE_512X512).checked);
    EXPECT_FALSE(Update(ID_SIZE_640X480).checked);
}

// --- Settings ---------------------------------------------------------------

struct SettingsCase {
    const char* name;
    int inertiaBefore;
    int answer;
    int inertiaChosen;  // the check box when the dialog closes
    int inertiaAfter;
    std::vector<std::string> calls;
};

class SettingsTimerTest : public CommandTest, public ::testing::WithParamInterface<SettingsCase> {};

// Nothing spins while the dialog is open; afterwards the timer follows the
// view's inertia setting.
TEST_P(SettingsTimerTest, StopsTheTimerWhileOpen) {
    const SettingsCase& c = GetParam();
    view.m_bInertia = c.inertiaBefore;
    host.settingsAnswer = c.answer;
    host.settingsEdit = [&c](CSettingsDlg& d) { d.m_bInertia = c.inertiaChosen; };
    Run(ID_OPTION_SETTINGS);
    EXPECT_EQ(view.m_bInertia, c.inertiaAfter);
    EXPECT_EQ(host.calls, c.calls);
}

// KillTimer appears just when inertia was on before, SetTimer 1 16 just when it was stopped or off
// and is on afterwards. OK adds a frame, drawn before the timer starts again; Cancel draws
// nothing. OffCancelled ticks the box and still ends at 0, since a cancelled dialog's values are
// dropped.
INSTANTIATE_TEST_SUITE_P(
    Inertia, SettingsTimerTest,
    ::testing::Values(
        SettingsCase{"OffCancelled", 0, IDCANCEL, 1, 0, {"RunSettingsDialog"}},
        SettingsCase{"OnCancelled",
                     1,
                     IDCANCEL,
                     0,
                     1,
                     {"KillTimer 1", "RunSettingsDialog", "SetTimer 1 16"}},
        SettingsCase{
            "OnClearedOk", 1, IDOK, 0, 0, {"KillTimer 1", "RunSettingsDialog", "SwapBuffers"}},
        SettingsCase{"OnKeptOk",
                     1,
                     IDOK,
                     1,
                     1,
                     {"KillTimer 1", "RunSettingsDialog", "SwapBuffers", "SetTimer 1 16"}},
        SettingsCase{
            "OffSetOk", 0, IDOK, 1, 1, {"RunSettingsDialog", "SwapBuffers", "SetTimer 1 16"}}),
    [](const ::testing::TestParamInfo<SettingsCase>& info) { return info.param.name; });

TEST_F(CommandTest, SettingsDialogOpensOnTheViewsSettings) {
    view.m_crBackground = 0x00123456;
    view.m_bLinearFilter = 1;
    view.m_bInertia = 1;
    view.m_bFlatShading = 0;
    Run(ID_OPTION_SETTINGS);
    ASSERT_EQ(host.settingsShown.size(), 1u);
    const CSettingsDlg& shown = host.settingsShown[0];
    EXPECT_EQ(shown.m_crBack, 0x00123456u);
    EXPECT_EQ(shown.m_bLinear, 1);
    EXPECT_EQ(shown.m_bInertia, 1);
    EXPECT_EQ(shown.m_bFlat, 0);
}

TEST_F(CommandTest, SettingsOkWritesBackAndRebuildsTheLists) {
    doc.m_bListsBuilt = 1;
    host.settingsAnswer = IDOK;
    host.settingsEdit = [](CSettingsDlg& d) {
        // Three different channel values, with red in the lowest byte, so a swapped order would
        // show in the floats below.
        d.m_crBack = 0x00FF8000;  // red 0, green 128, blue 255
        d.m_bLinear = 1;
        d.m_bFlat = 1;
    };
    Run(ID_OPTION_SETTINGS);
    EXPECT_EQ(view.m_crBackground, 0x00FF8000u);
    EXPECT_EQ(view.m_fBackRed, 0.0f);
    // Pins the scale factor, about 1/255, by an exact comparison; the next check ties the product
    // to 128 / 255 = 0.50196.
    EXPECT_EQ(view.m_fBackGreen, 128 * 0.003921569f);
    EXPECT_NEAR(view.m_fBackGreen, 0.50196, 1e-5);
    EXPECT_EQ(view.m_fBackBlue, 1.0f);
    EXPECT_EQ(view.m_bLinearFilter, 1);
    EXPECT_EQ(view.m_bFlatShading, 1);
    EXPECT_EQ(doc.m_bListsBuilt, 0);
}

TEST_F(CommandTest, SettingsOkWithoutChangesStillRebuildsTheLists) {
    doc.m_bListsBuilt = 1;
    host.settingsAnswer = IDOK;
    // No settingsEdit is set, so the dialog's values come back as they went in. The lists go stale
    // and one frame is drawn all the same.
    Run(ID_OPTION_SETTINGS);
    EXPECT_EQ(doc.m_bListsBuilt, 0);
    EXPECT_EQ(host.Frames(), 1);
}

TEST_F(CommandTest, SettingsCancelKeepsEverything) {
    doc.m_bListsBuilt = 1;
    host.settingsAnswer = IDCANCEL;
    host.settingsEdit = [](CSettingsDlg& d) {
        d.m_crBack = 0x00FFFFFF;  // a colour chosen, then cancelled
        d.m_bLinear = 1;
        d.m_bFlat = 1;
    };
    Run(ID_OPTION_SETTINGS);
    EXPECT_EQ(view.m_crBackground, 0u);
    EXPECT_EQ(view.m_fBackRed, 0.0f);
    EXPECT_EQ(view.m_fBackGreen, 0.0f);
    EXPECT_EQ(view.m_fBackBlue, 0.0f);
    EXPECT_EQ(view.m_bLinearFilter, 0);
    EXPECT_EQ(view.m_bFlatShading, 0);
    EXPECT_EQ(doc.m_bListsBuilt, 1);
    EXPECT_EQ(host.Frames(), 0);
}

// --- Data information -------------------------------------------------------

TEST_F(CommandTest, DataInfoShowsTheFigures) {
    Load({{2, 3, 0, 0}, {4, 0, 1, 0}, {0, 1, 0, 2}}, "ROBO.LZS");
    Run(ID_OPTION_DATAINFO);
    ASSERT_EQ(host.dataInfoShown.size(), 1u);
    // A copy, because the second dialog adds an entry to dataInfoShown, and a growing container
    // may move its elements and leave a reference dangling.
    const CDataInfoDlg first = host.dataInfoShown[0];
    EXPECT_EQ(first.m_strFile, "ROBO.LZS");
    EXPECT_EQ(first.m_strObjects, "3");
    // 2 + 3 from the first object, 4 from the second and 1 from the third; the textured triangle
    // and the two textured quads are left out.
    EXPECT_EQ(first.m_strTotalPolygons, "10");  // coloured polygons only
    EXPECT_EQ(first.m_strCurrentPolygons, "5");
    // Japanese for "present". The current object has no textured polygon, so the entry goes by the
    // whole set.
    EXPECT_EQ(first.m_strTexture, "あり");

    // Another model changes only the current figure.
    Run(ID_MODEL_NEXT);
    Run(ID_OPTION_DATAINFO);
    ASSERT_EQ(host.dataInfoShown.size(), 2u);
    const CDataInfoDlg& second = host.dataInfoShown[1];
    EXPECT_EQ(second.m_strCurrentPolygons, "4");
    EXPECT_EQ(second.m_strFile, first.m_strFile);
    EXPECT_EQ(second.m_strObjects, first.m_strObjects);
    EXPECT_EQ(second.m_strTotalPolygons, first.m_strTotalPolygons);
    EXPECT_EQ(second.m_strTexture, first.m_strTexture);
}

TEST_F(CommandTest, DataInfoCountsTexturedPolygonsOnlyForTheTextureEntry) {
    Load({{0, 0, 3, 2}});
    Run(ID_OPTION_DATAINFO);
    ASSERT_EQ(host.dataInfoShown.size(), 1u);
    EXPECT_EQ(host.dataInfoShown[0].m_strTotalPolygons, "0");
    EXPECT_EQ(host.dataInfoShown[0].m_strCurrentPolygons, "0");
    EXPECT_EQ(host.dataInfoShown[0].m_strTexture, "あり");
}

TEST_F(CommandTest, DataInfoWithoutTexturedPolygons) {
    Load({{1, 1, 0, 0}, {0, 2, 0, 0}});
    Run(ID_OPTION_DATAINFO);
    ASSERT_EQ(host.dataInfoShown.size(), 1u);
    EXPECT_EQ(host.dataInfoShown[0].m_strTotalPolygons, "4");
    EXPECT_EQ(host.dataInfoShown[0].m_strTexture, "なし");
}

// The view's index can outlive the set it was counted in: a load that
// replaced a five-object set by a two-object one, in an open that then
// failed, leaves the view at object 4.
TEST_F(CommandTest, DataInfoNeverReadsPastTheObjectsForAStaleIndex) {
    Load({{1, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}});
    for (int i = 0; i < 4; ++i) Run(ID_MODEL_NEXT);
    ASSERT_EQ(view.m_nCurrentModel, 4);
    ReplaceSetWithoutUpdate({{7, 0, 0, 0}, {8, 0, 0, 0}});
    // Records past the set's end that a read of object 4 would find.
    MODELSET& set = *doc.m_pModelSet;
    // The block may move, so the result goes back into the set. nObjects stays 2, and that count
    // is what must keep readers away from the added records.
    set.pObjects = static_cast<MODELOBJECT*>(realloc(set.pObjects, 5 * sizeof(MODELOBJECT)));
    MODELOBJECT beyond{};
    // A read of object 4 would show 9 + 9 = 18 instead of the expected 0. The remaining fields are
    // zero, so these records own no memory.
    beyond.nColorTris = 9;
    beyond.nColorQuads = 9;
    for (int i = 2; i < 5; ++i) set.pObjects[i] = beyond;

    Run(ID_OPTION_DATAINFO);
    ASSERT_EQ(host.dataInfoShown.size(), 1u);
    EXPECT_EQ(host.dataInfoShown[0].m_strObjects, "2");
    EXPECT_EQ(host.dataInfoShown[0].m_strTotalPolygons, "15");
    EXPECT_EQ(host.dataInfoShown[0].m_strCurrentPolygons, "0");
    // The document's index is 0, from which a two-object set would allow a step. The item is
    // disabled, so its state goes by the view's index 4.
    EXPECT_FALSE(Enabled(ID_MODEL_NEXT));
}

TEST_F(CommandTest, DataInfoNeedsASet) {
    EXPECT_FALSE(Update(ID_OPTION_DATAINFO).enabled);
    // The command is accepted, yet without a set it opens no dialog.
    Run(ID_OPTION_DATAINFO);
    EXPECT_TRUE(host.calls.empty());

    Load({{1, 0, 0, 0}});
    EXPECT_TRUE(Update(ID_OPTION_DATAINFO).enabled);
}

// A kept set after a failed decode: the figures of that set beside the name
// of the file that failed.
TEST_F(CommandTest, DataInfoAfterAFailedDecodeShowsTheKeptSet) {
    Load({{6, 0, 0, 0}}, "GOOD.LZS");
    doc.m_strFileName = "BROKEN.LZS";
    doc.m_bModelLoaded = 0;
    EXPECT_TRUE(Update(ID_OPTION_DATAINFO).enabled);
    Run(ID_OPTION_DATAINFO);
    ASSERT_EQ(host.dataInfoShown.size(), 1u);
    EXPECT_EQ(host.dataInfoShown[0].m_strFile, "BROKEN.LZS");
    EXPECT_EQ(host.dataInfoShown[0].m_strTotalPolygons, "6");
}

TEST_F(CommandTest, DataInfoLeavesTheTimerRunning) {
    Load({{1, 0, 0, 0}});
    view.m_bInertia = 1;
    Run(ID_OPTION_DATAINFO);
    // The only entry: unlike the settings dialog, this one neither stops nor restarts the timer,
    // and it causes no frame.
    EXPECT_EQ(host.calls, (Calls{"RunDataInfoDialog"}));
}

// --- Routing ----------------------------------------------------------------

TEST_F(CommandTest, OtherCommandsAreNotTheViews) {
    for (unsigned id : {ID_FILE_NEW, ID_FILE_OPEN, ID_APP_ABOUT, ID_APP_EXIT, ID_EDIT_COPY})
        EXPECT_FALSE(view.OnCommand(id)) << id;
    EXPECT_TRUE(host.calls.empty());

    // Commands without an update handler leave the item as it is.
    for (unsigned id : {ID_RENDER_TOGGLE, ID_OPTION_INERTIA, ID_OPTION_SETTINGS, ID_FILE_OPEN}) {
        CCmdUI ui;
        // Both fields are preset so that a write to the item would show. The view does run the
        // first three commands; only the update query is refused.
        ui.enabled = false;
        ui.checked = true;
        EXPECT_FALSE(view.OnUpdateCommand(id, ui)) << id;
        EXPECT_FALSE(ui.enabled);
        EXPECT_TRUE(ui.checked);
    }
}

}  // namespace
