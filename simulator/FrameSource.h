// What the simulated dongle needs of the chip behind it: bus access and the payload of each streamed frame.
#pragma once

#include <cstdint>
#include <vector>

namespace sim {

// Implemented by the simulated chip. Called by the simulated dongle on whatever thread drives it (the
// command's writer, or the dongle's pacing thread); the dongle serialises the calls.
class ChipPort {
public:
    virtual ~ChipPort() = default;
    // One bus write ($0B): returns the bytes clocked back, one per byte written.
    virtual std::vector<std::uint8_t> busWrite(const std::vector<std::uint8_t>& bytes) = 0;
    // One bus read ($0A) of count bytes.
    virtual std::vector<std::uint8_t> busRead(int count) = 0;
    // One register read ($12) at an 8- or 16-bit address.
    virtual std::vector<std::uint8_t> registerRead(int address, int addressLength, int count) = 0;
    // A long buffer written through $1C chunks and committed by $1D at address with addressSize.
    virtual void longBufferWrite(int addressSize, int address, const std::vector<std::uint8_t>& bytes) = 0;
    // Streaming starts with the set-up bytes the host sent and the frame payload length.
    virtual void startStream(const std::vector<std::uint8_t>& setup, int frameLength) = 0;
    // The payload of the next frame: exactly frameLength bytes, or none when the chip has nothing to send
    // (in event mode with no event).
    virtual std::vector<std::uint8_t> nextFrame() = 0;
    virtual void stopStream() = 0;
    // Whether the chip takes a bus write now. One asleep in event mode does not: the dongle waits for its
    // ready line and gives up.
    virtual bool acceptsBusWrite() { return true; }
    // The dongle switched the chip's supply.
    virtual void powerChanged(bool) {}
};

} // namespace sim
