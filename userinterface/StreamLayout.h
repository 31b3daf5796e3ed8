// The streaming layout: which blocks a frame carries, where each starts, and the set-up bytes that tell the
// dongle (a marker byte at the start of each block). A plain function of the choice and the chip's values.
#pragma once

#include "devicelink/Kelvra.h"

// The five boxes of the streaming set-up window.
struct TStreamChoice {
    bool XY = true;
    bool Prox = true;
    bool Touch = true;
    bool CS = false;
    bool LTA = false;
};

// Requests of other parts of the program.
struct TStreamRequests {
    bool DoPCC = false;   // compensation values instead of counts and averages
    bool DoPM = false;    // the chip is in proximity mode
    bool EventPM = false; // proximity-mode block in event mode
    bool DoClick = false; // snap states
};

struct TStreamLayout {
    bool XYActive = false, RGBActive = false, ProxActive = false, TouchActive = false, CSActive = false,
         LTAActive = false, ClickActive = false, PCCActive = false, PMActive = false;
    // Index of each block's first byte in the frame as the decoder sees it (payload offset + 3).
    int XYStartIndex = 0, RGBStartIndex = 0, ProxStartIndex = 0, TouchStartIndex = 0, CSStartIndex = 0,
        LTAStartIndex = 0, ClickStartIndex = 0, PCCStartIndex = 0, PMStartIndex = 0;
    int StreamLength = 0; // payload bytes
};

// Block markers in the set-up bytes.
inline constexpr std::uint8_t kMarkerRGB = 0xA4, kMarkerProx = 0x02, kMarkerTouch = 0x03, kMarkerCS = 0x04,
                              kMarkerLTA = 0x05, kMarkerClick = 0x08, kMarkerPCC = 0x06, kMarkerPM0 = 0x20,
                              kMarkerPM1 = 0x21, kMarkerPM3 = 0x22;

// Recomputes layout and bytes. Blocks that drop out keep their old start index. Totals are held to the
// chip's 15 x 10 channels and the touch maximum to 20.
void ComputeStreamLayout(const TStreamChoice& choice, const TStreamRequests& requests, int totalTxs, int totalRxs,
                         int maxTouches, bool doRGB, TStreamLayout& layout, TKvrByteArray& bytes);
