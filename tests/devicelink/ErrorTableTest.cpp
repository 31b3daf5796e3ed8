// Tests of the dongle error table and GetErrorText.
#include "devicelink/HIDToolsErrorCodes.h"

#include <gtest/gtest.h>

namespace {

// One expected table entry, compared by position with ErrorTable and by lookup through
// GetErrorText.
struct Expected {
    unsigned code; // decimal, as the dongle's documentation lists it
    // The exact text, compared as a whole string. Several texts repeat under different codes, for
    // example "Comms type not selected" at 2561, 2817, 3073 and 4609.
    const char* text;
};

// The table as documented, in order: entries 0 to 102.
const Expected documented[] = {
    {1, "Queue not flushed"},
    {2, "USB Hardware not found"},
    {3, "Timeout during operation"},
    {4, "Device did not enter debug mode"},
    {5, "Cannot jump to upper half of page"},
    {6, "Fusebank write error"},
    {7, "Fuse read and verify did not match"},
    {8, "Device already streaming"},
    {9, "Selected serial number match not found"},
    {10, "Device did not exit debug mode"},
    {11, "Num parameters exceed maximum"},
    {12, "USB hardware not responding"},
    {13, "Window failed"},
    {14, "No comms reply"},
    {15, "Comms error"},
    {253, "RF Comms Timeout"},
    {254, "Invalid Parameter"},
    {255, "Invalid Command"},
    {257, "IC type not supported"},
    {258, "Power to device is ON"},
    {513, "DUT Voltage invalid"},
    {514, "Level-Shifter follow voltage invalid"},
    {515, "Power already on"},
    {769, "Power already off"},
    {1025, "RDY did not go high"},
    {1026, "Ready already high"},
    {1027, "Power should be off"},
    {1028, "IC type invalid"},
    {1029, "Device did not enter debug mode"},
    {1281, "Comms type not available for IC type"},
    {1282, "Speed not available for Comms type"},
    {1283, "Device type not selected"},
    {1537, "Not a valid voltage to follow"},
    {1793, "Not a valid DUT voltage"},
    {1794, "DAC not responding"},
    {2049, "ID out of Range (> 0xF)"},
    {2561, "Comms type not selected"},
    {2562, "No. of Bytes exceed maximum"},
    {2563, "Device not ready (Timeout)"},
    {2817, "Comms type not selected"},
    {2818, "No. of Bytes exceed maximum"},
    {2819, "Device not ready (Timeout)"},
    {2820, "KVR389 in wrong test state"},
    {3073, "Comms type not selected"},
    {3074, "No. of Bytes exceed maximum"},
    {3075, "Device not ready (Timeout)"},
    {3076, "Streaming not supported for device"},
    {3077, "Power not on yet"},
    {3329, "Device not streaming"},
    {3585, "Burn voltage invalid"},
    {3586, "Burn time invalid"},
    {3587, "Burn pin invalid"},
    {3588, "VDD state invalid"},
    {3589, "Power to device is not switched ON yet"},
    {3841, "Comms type invalid (not I2C)"},
    {3842, "I2C type not valid"},
    {3843, "Pull-up selection invalid"},
    {3844, "I2C device address not valid"},
    {7937, "Comms type invalid (not 1-Wire Bus)"},
    {7938, "Sync time invalid"},
    {7939, "Pullups Invalid"},
    {7940, "Address invalid"},
    {7941, "Base time invalid"},
    {7942, "Event invalid"},
    {7943, "Poll time invalid"},
    {7944, "Dead time invalid"},
    {7945, "FET invalid"},
    {7946, "Reset count invalid"},
    {7947, "Pulse invalid"},
    {49409, "Invalid colour"},
    {49665, "I/O test failed while IO should have been low"},
    {49666, "I/O test failed while IO should have been high"},
    {33025, "Device out of range (0 to 4)"},
    {33537, "Bank out of range"},
    {33793, "Bank out of range"},
    {4097, "IO not supported"},
    {4098, "Read not supported for IO"},
    {4353, "IO not supported"},
    {4354, "Write not supported for IO"},
    {4355, "State not valid"},
    {4609, "Comms type not selected"},
    {4610, "No of Bytes exceed maximum"},
    {4611, "Device not ready (Timeout)"},
    {4612, "KVR389 in wrong test state"},
    {6657, "RDY not set"},
    {7427, "Device not ready (Timeout)"},
    {8449, "DUT Voltage invalid"},
    {8450, "PSU number invalid"},
    {8451, "Power already on"},
    {8705, "Power already off"},
    {8706, "PSU number invalid"},
    {8961, "Voltage invalid"},
    {8962, "PSU number invalid"},
    {9217, "Parameter not found"},
    {21249, "No device connected"},
    {21250, "Error in SWIM comms with device"},
    {21251, "Device not supported"},
    {16643, "Error while erasing device"},
    {16644, "Error while writing to device"},
    {16645, "Data verification failed"},
    {20481, "Failure to establish comms"},
    {20482, "Error initiating programming session"},
    {20738, "Error finishing programming session"},
};

} // namespace

// The table has 151 slots. The first 103 must match `documented` in order, and the 48 after them
// must have code 0 and empty text.
TEST(ErrorTable, HoldsTheDocumentedEntriesInOrderThenEmptyOnes)
{
    ASSERT_EQ(ErrorTable.size(), 151u);
    ASSERT_EQ(std::size(documented), 103u);
    for (std::size_t i = 0; i < std::size(documented); ++i) {
        EXPECT_EQ(ErrorTable[i].ErrorCode, documented[i].code) << "index " << i;
        EXPECT_EQ(ErrorTable[i].Text, documented[i].text) << "index " << i;
    }
    for (std::size_t i = std::size(documented); i < ErrorTable.size(); ++i) {
        EXPECT_EQ(ErrorTable[i].ErrorCode, 0) << "index " << i;
        EXPECT_TRUE(ErrorTable[i].Text.empty()) << "index " << i;
    }
    // end - begin is checked on its own, so iteration over the table also sees exactly 151
    // entries.
    EXPECT_EQ(ErrorTable.end() - ErrorTable.begin(), 151);
    // Index 151 is one past the end. The table's subscript must check the bound and throw, not
    // read beyond it.
    EXPECT_THROW(ErrorTable[151], std::out_of_range);
}

// All 103 × 102 / 2 = 5253 pairs are compared. Because the first test matches the table to this
// list slot by slot, no two table entries share a code.
TEST(ErrorTable, EveryCodeHasOneEntry)
{
    for (std::size_t i = 0; i < std::size(documented); ++i)
        for (std::size_t j = i + 1; j < std::size(documented); ++j)
            EXPECT_NE(documented[i].code, documented[j].code) << i << " and " << j;
}

// Every documented code fits in 16 bits (the largest is 49666), so the cast loses nothing.
TEST(GetErrorText, GivesEachDocumentedCodesText)
{
    for (const Expected& e : documented)
        EXPECT_EQ(GetErrorText(static_cast<std::uint16_t>(e.code)), e.text) << e.code;
}

// A low byte of 0xFD, 0xFE or 0xFF gives the general text whatever the high byte is. For example,
// 0x0CFD gives RF Comms Timeout even though group 0x0C has its own entries 3073 to 3077, and
// 0xFFFD, which is in no table entry, gives it too.
TEST(GetErrorText, GeneralErrorsApplyUnderAnyGroup)
{
    const struct {
        std::uint16_t code;
        const char* text;
    } cases[] = {
        {0x00FD, "RF Comms Timeout"},  {0x0CFD, "RF Comms Timeout"},  {0xFFFD, "RF Comms Timeout"},
        {0x00FE, "Invalid Parameter"}, {0x0CFE, "Invalid Parameter"}, {0x53FE, "Invalid Parameter"},
        {0x00FF, "Invalid Command"},   {0x01FF, "Invalid Command"},   {0xFFFF, "Invalid Command"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetErrorText(c.code), c.text) << std::hex << c.code;
}

// The same low byte gives a different text in each group: 0x0B04 = 2820 and 0x0C04 = 3076. So
// outside the general errors, the lookup matches the whole 16-bit code.
TEST(GetErrorText, GroupsKeepTheirOwnNumbers)
{
    EXPECT_EQ(GetErrorText(0x0B04), "KVR389 in wrong test state");
    EXPECT_EQ(GetErrorText(0x0C04), "Streaming not supported for device");
    EXPECT_EQ(GetErrorText(0x0C03), "Device not ready (Timeout)");
}

// Most of these sit just outside a listed run. 0x0C06 = 3078 follows 3077, 0x0010 = 16 follows 15,
// 0x00FC = 252 precedes 253, 0x0100 = 256 lies between 255 and 257, 0x1F0C = 7948 follows 7947,
// and 0x0D00 = 3328 precedes 3329. 0xFFFC has a low byte below the general 0xFD to 0xFF.
TEST(GetErrorText, UnknownCodes)
{
    // Code 0 finds a spare entry, whose text is empty.
    for (std::uint16_t code : {0x0000, 0x0C06, 0x0010, 0x00FC, 0x0100, 0x1F0C, 0xFFFC, 0x0D00})
        EXPECT_EQ(GetErrorText(code), "Unknown error code") << std::hex << code;
}
