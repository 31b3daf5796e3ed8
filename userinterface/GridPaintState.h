// What the channel grid owes the screen: the picture each cell should show, what was last drawn there, and
// the pictures and glyphs it is drawn with.
#pragma once

#include "CellTextGlyphs.h"
#include "GridCellRules.h"

#include <QImage>
#include <QRect>

#include <array>
#include <cstdint>

// The main window's grid painting state, owned by it as GridPaint. Frames fill FGridWanted; the processing
// timer draws the cells whose picture changed and puts FGridUnshown on screen. GUI thread only.
struct GridPaintState {
    // What a cell shows: its image and its numbers.
    struct GridCellPicture {
        const QImage* Image = nullptr; // one of the state bitmaps; null: nothing owed
        CellTexts Texts;
    };
    std::array<std::array<GridCellPicture, 10>, 15> FGridWanted{};  // as the last frame left the cells
    std::array<std::array<std::int64_t, 10>, 15> FGridDrawnImage{}; // cacheKey of the image drawn there
    std::array<std::array<CellTexts, 10>, 15> FGridDrawnTexts{};
    bool FGridPending = false;           // some cell is owed a drawing
    QRect FGridUnshown;                  // drawn into GridBitmap since it was last put on screen
    bool FProxModePending = false;       // the proximity-mode image is owed a drawing
    CellTextGlyphs FCellGlyphs;
    QImage FProxModeProx, FProxModeNone; // the state images scaled to the proximity-mode image
    // The proximity-mode channel's image; redrawn at the tick after a frame with the PM block.
    QImage FProxModeBitmap;
    // The cell state images as loaded, and scaled to the cell size.
    QImage FProxPNG, FTouchPNG, FNonePNG, FDisPNG, FClickPNG;
    QImage FProxBMP, FTouchBMP, FNoneBMP, FDisBMP, FClickBMP;
    // The frame handler's status labels as last set (-1: not yet): a frame sets them only on a change.
    int FLPLabelState = -1;
    int FModeLabelState = -1;
    std::int32_t Do12KeyCount = 0; // frames the 12-key window has been fed since its last update
};
