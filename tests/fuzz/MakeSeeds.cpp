// Writes the fuzz targets' seed corpora: streamed reports and frames from the simulated dongle and chip for
// the stream layouts the program computes, and small files of each kind the readers take.
//
// Usage: MakeSeeds FOLDER   (FOLDER/<target>/ receives the files; tests/fuzz/corpus in the repository)
#include "StreamLayout.h"
#include "devicelink/KelvraDevList.h"
#include "devicelink/hid/VirtualHidBackend.h"
#include "simulator/SimulatedChip.h"
#include "simulator/SimulatedDongle.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

// Creates FOLDER/target as needed and writes the bytes as the whole file, replacing any seed of
// the same name from an earlier run.
void writeSeed(const fs::path& folder, const std::string& target, const std::string& name, const Bytes& bytes)
{
    fs::create_directories(folder / target);
    std::ofstream out(folder / target / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void writeText(const fs::path& folder, const std::string& target, const std::string& name, const std::string& text)
{
    // The text's chars become bytes one for one, so escaped non-ASCII bytes and CR LF pairs reach
    // the file unchanged.
    writeSeed(folder, target, name, Bytes(text.begin(), text.end()));
}

// The stream choice and requests, with the totals and touch maximum, that ComputeStreamLayout
// turns into a setup and a stream length for one pair of seeds.
struct Layout {
    const char* name;
    TStreamChoice choice;
    TStreamRequests requests;
    int txs, rxs, touches;
};

const Layout kLayouts[] = {
    {"xy-prox-touch", {true, true, true, false, false}, {}, 15, 10, 5},
    {"counts-ltas", {true, false, false, true, true}, {}, 6, 4, 5},
    {"pcc-click-pm", {true, true, false, false, false}, {true, true, false, true}, 3, 4, 2},
    {"xy-only", {true, false, false, false, false}, {}, 15, 10, 1},
};

// The reports a simulated dongle streams for a layout: a $14 and $15 start written through a handle of
// its own, then `frames` frames, each report from byte 1.
std::vector<Bytes> streamedReports(const TKvrByteArray& setup, int length, int frames)
{
    // Each call builds its own bus and dongle, so reports left over from one layout never reach
    // the next.
    auto bus = std::make_shared<hid::VirtualHidBus>();
    sim::DongleIdentity id;
    id.vendorId = KelvraVendorID;
    auto dongle = sim::SimulatedDongle::create(bus, id);
    dongle->attachChip(std::make_shared<sim::SimulatedChip>());
    dongle->plug();
    auto handle = bus->open(bus->devices().at(0));
    Bytes report(65, 0);
    report[2] = 0x14;
    report[3] = 2;
    // The stream length goes high byte first, so a length of 70 gives 0x00 then 0x46.
    report[4] = static_cast<std::uint8_t>(length >> 8);
    report[5] = static_cast<std::uint8_t>(length);
    handle->write(report.data(), report.size());
    // One $15 report for each started 32 bytes of the length: 70 gives packets 0, 1 and 2, each
    // copying setup bytes from packet*32 into report bytes 4 to 35.
    for (int packet = 0; packet * 32 < length; ++packet) {
        std::fill(report.begin(), report.end(), 0);
        report[2] = 0x15;
        report[3] = static_cast<std::uint8_t>(packet);
        std::copy_n(setup.begin() + packet * 32, 32, report.begin() + 4);
        handle->write(report.data(), report.size());
    }
    dongle->stepFrames(frames);
    std::vector<Bytes> out;
    Bytes buf(65);
    // Reads until one gives nothing within its timeout. Only reports with 0x0F in the low four
    // bits of byte 1 are kept, stored from byte 1 on so each is 64 bytes, as the device list
    // target takes them.
    while (handle->read(buf.data(), buf.size(), 50) > 0)
        if ((buf[1] & 0x0F) == 0x0F)
            out.emplace_back(buf.begin() + 1, buf.end());
    dongle->unplug();
    return out;
}

} // namespace

int main(int argc, char* argv[])
{
    // Returns 2 without writing anything when the folder argument is missing or more than one is
    // given.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const fs::path folder(argv[1]);

    for (const Layout& l : kLayouts) {
        TStreamLayout layout;
        static TKvrByteArray setup{};
        ComputeStreamLayout(l.choice, l.requests, l.txs, l.rxs, l.touches, false, layout, setup);
        const int length = layout.StreamLength;

        // Device list: a long stream of three frames as the dongle sends them.
        Bytes devlist{0x01, static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length), 1, 0};
        // The header fits the devlist target's input: flags 0x01 for a long stream, the length
        // high byte first, tool ID 1 and counter 0. Each report is then preceded by its size, 64.
        for (const Bytes& r : streamedReports(setup, length, 3)) {
            devlist.push_back(static_cast<std::uint8_t>(r.size()));
            devlist.insert(devlist.end(), r.begin(), r.end());
        }
        writeSeed(folder, "devlist", l.name, devlist);

        // Decoder: the choice that computes the layout, then three frames of the chip as the handler gets them.
        sim::SimulatedChip chip;
        chip.setTotals(l.txs, l.rxs);
        // The chip gets the same setup bytes the dongle received, cut to the stream length, so its
        // frames follow this layout.
        chip.startStream(Bytes(setup.begin(), setup.begin() + length), length);
        // The bits are in the order the decoder target rebuilds TStreamChoice and TStreamRequests.
        // Request bit 4 stays 0, matching the false passed to ComputeStreamLayout above.
        const std::uint8_t c = static_cast<std::uint8_t>(l.choice.XY | l.choice.Prox << 1 | l.choice.Touch << 2 |
                                                         l.choice.CS << 3 | l.choice.LTA << 4);
        const std::uint8_t r = static_cast<std::uint8_t>(l.requests.DoPCC | l.requests.DoPM << 1 |
                                                         l.requests.EventPM << 2 | l.requests.DoClick << 3);
        // Mode 0x05 sets bit 0, so the target computes the layout from these bytes, and bit 2, so
        // events are logged.
        Bytes decoder{0x05, c, r, static_cast<std::uint8_t>(l.txs), static_cast<std::uint8_t>(l.rxs),
                      static_cast<std::uint8_t>(l.touches)};
        for (std::uint8_t frame = 0; frame < 3; ++frame) {
            // Each frame is 0x1F, its index and 0xFF ahead of the chip's payload. Its size goes
            // before it in two bytes, high byte first.
            Bytes data{0x1F, frame, 0xFF};
            const Bytes payload = chip.nextFrame();
            data.insert(data.end(), payload.begin(), payload.end());
            decoder.push_back(static_cast<std::uint8_t>(data.size() >> 8));
            decoder.push_back(static_cast<std::uint8_t>(data.size()));
            decoder.insert(decoder.end(), data.begin(), data.end());
        }
        writeSeed(folder, "decoder", l.name, decoder);
    }

    // Device list: a short stream of 40 bytes, and an event report while nothing streams.
    Bytes shortStream{0x00, 0, 0, 1, 0};
    // Flags 0 make a short stream with streaming on and length 0. Each of the two frames sends two
    // 64-byte reports whose third byte is 40, then 8.
    for (std::uint8_t frame = 0; frame < 2; ++frame)
        for (std::uint8_t left : {40, 8}) {
            Bytes report(64, 0);
            report[0] = 0x1F;
            report[1] = frame;
            report[2] = left;
            shortStream.push_back(64);
            shortStream.insert(shortStream.end(), report.begin(), report.end());
        }
    writeSeed(folder, "devlist", "short-stream", shortStream);
    // Flags 0x20 turn streaming off, so this one report arrives while nothing streams.
    Bytes event{0x20, 0, 0, 1, 0, 64, 0x1B, 0xFF, 3, 1, 2, 3};
    // Six header bytes (five set-up bytes and the length byte) plus 64 zero-padded report bytes
    // make the report exactly as long as its length byte says.
    event.resize(6 + 64, 0);
    writeSeed(folder, "devlist", "event-report", event);

    const std::string windowSettings =
        "[MainForm]\r\nWidth=1280\r\nHeight=900\r\nLeft=40\r\nTop=30\r\nState=Nor\r\nHints=-1\r\nATISet=0\r\nTips=0\r\n"
        "[ScopeForm]\r\nWidth=944\r\nHeight=600\r\nLeft=-1800\r\nTop=-100\r\nState=Max\r\n"
        "[ChannelForm]\r\nWidth=300\r\nHeight=200\r\nLeft=200\r\nTop=100\r\nState=Nor\r\n";
    writeText(folder, "windowsettings", "three-windows", windowSettings);
    // Line feeds only, unlike the CR LF of the other window settings.
    writeText(folder, "windowsettings", "first-run", "[MainForm]\nWidth=1024\n");
    writeText(folder, "inifile", "window-settings", windowSettings);
    // Starts with a UTF-8 byte order mark. It holds valid UTF-8, single bytes that are not UTF-8,
    // a blank line, a lone line feed and a last line with no line end.
    writeText(folder, "inifile", "foreign-lines",
              "\xEF\xBB\xBF; Einstellungen f\xC3\xBCr das Ger\xC3\xA4t\r\n[Setup]\r\nName=Caf\xE9 \x80\r\n\r\n[MainForm]\nTop=5");
    const std::string minVer = "[UB]\r\nUB844=0104\r\nHB344=0\r\nWL344=0A\r\nUB884=00010203\r\nUB834=FFFFFFFF\r\n";
    // The std::string(pointer, 4) form keeps the leading zero bytes; built from the literal alone,
    // the string would end at the first zero.
    writeText(folder, "minver", "all-keys", std::string("\x00\x00\x01\x03", 4) + minVer);
    writeText(folder, "minver", "shipped", std::string("\x00\x00\x02\x09", 4) + "[UB]\nUB844=0\n");
    return 0;
}
