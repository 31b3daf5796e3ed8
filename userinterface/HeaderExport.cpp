// The C header's lines.
#include "HeaderExport.h"

#include <cstdio>

namespace {

// Builds the file in m_out; line and each define end with CR LF.
class HeaderWriter {
public:
    void line(const char* text)
    {
        m_out += text;
        m_out += "\r\n";
    }
    void define(const char* name, int tabs, const QByteArray& value)
    {
        m_out += "#define ";
        m_out += name;
        // Tabs, not spaces, separate name and value; each caller gives its own count.
        m_out += QByteArray(tabs, '\t');
        m_out += value;
        m_out += "\r\n";
    }
    void dec(const char* name, int tabs, long long value) { define(name, tabs, QByteArray::number(value)); }
    void hex(const char* name, int tabs, unsigned value)
    {
        char buf[16];
        // At least two upper-case hex digits: 10 gives 0x0A and 300 gives 0x12C. The 16 bytes hold
        // the prefix, eight digits and the terminator.
        std::snprintf(buf, sizeof buf, "0x%02X", value);
        define(name, tabs, buf);
    }
    // The file is plain 8-bit text: a character outside Latin-1 becomes '?'.
    void text(const char* name, int tabs, const QString& value) { define(name, tabs, value.toLatin1()); }
    QByteArray m_out;
};

} // namespace

QByteArray FormatHeaderFile(const HeaderExportValues& V, const RegisterMirrors& M)
{
    HeaderWriter w;
    w.m_out += "/* This file contains the required settings for the ZRC7XX, for a specific hardware setup\n"
               "This can be exported from the ZRC7XX GUI, or modified here.  It is used in the\n";
    w.line("ZRC7XX_Setup() function to configure the on-chip parameters of the device. */");
    w.line("");

    // Integer fields go in as decimal, register mirrors as hex and the remaining settings as their
    // text stands.
    w.dec("PRODUCT_NUMBER", 3, V.ProductNumber);
    w.dec("PROJECT_NUMBER", 3, V.ProjectNumber);
    w.dec("VERSION_NUMBER", 3, V.VersionNumber);
    w.line("");

    w.hex("CONTROLSETTINGS0_VAL", 1, M.ControlSettings0);
    w.hex("CONTROLSETTINGS1_VAL", 1, M.ControlSettings1);
    w.line("");

    // These values are copied from their strings unchanged, with no conversion or range check.
    w.text("PROXTHRESHOLD_VAL", 2, V.ProxThreshold);
    w.text("TOUCHMULTIPLIER_VAL", 2, V.TouchMultiplier);
    w.text("TOUCHSHIFTER_VAL", 2, V.TouchShifter);
    w.text("PMPROXTHRESHOLD_VAL", 2, V.PMProxThreshold);
    w.text("SNAPTHRESHOLD_VAL", 2, V.SnapThreshold);
    w.text("PROXTHRESHOLD2_VAL", 2, V.ProxThreshold2);
    // One tab here and two for the shorter names around it.
    w.text("TOUCHMULTIPLIER2_VAL", 1, V.TouchMultiplier2);
    w.text("TOUCHSHIFTER2_VAL", 2, V.TouchShifter2);
    w.line("");

    w.text("ATITARGET_VAL", 3, V.ATITarget);
    w.text("ATIC_VAL", 4, V.ATIC);
    w.text("ATITARGET2_VAL", 3, V.ATITarget2);
    w.text("ATIC2_VAL", 4, V.ATIC2);
    w.line("");

    w.hex("FILTERSETTINGS0_VAL", 2, M.FilterSettings0);
    w.text("TOUCHDAMPING_VAL", 2, V.TouchDamping);
    w.text("HOVERDAMPING_VAL", 2, V.HoverDamping);
    w.text("PMCOUNTDAMPING_VAL", 2, V.PMCountDamping);
    w.text("LPPMCOUNTDAMPING_VAL", 1, V.LPPMCountDamping);
    w.text("NMCOUNTDAMPING_VAL", 2, V.NMCountDamping);
    w.line("");

    w.text("RESEEDTIME_VAL", 3, V.ReseedTime);
    w.text("COMMSTIMEOUT_VAL", 2, V.CommsTimeout);
    w.text("MODETIME_VAL", 3, V.ModeTime);
    // LPTime and SleepTime are written as numbers, unlike the text settings before them.
    w.dec("LPTIME_VAL", 4, V.LPTime);
    w.dec("SLEEPTIME_VAL", 3, V.SleepTime);
    w.line("");

    w.dec("TOTALRXS_VAL", 3, V.TotalRxs);
    w.dec("TOTALTXS_VAL", 3, V.TotalTxs);
    w.dec("TRACKPADRXS_VAL", 3, V.TrackRxs);
    w.dec("TRACKPADTXS_VAL", 3, V.TrackTxs);
    w.hex("PMSETUP0_VAL", 3, M.PMSetup0);
    w.hex("TXHIGH_VAL", 4, M.PMTxHigh);
    w.hex("TXLOW_VAL", 4, M.PMTxLow);
    w.line("");

    w.hex("PROXSETTINGS0_VAL", 2, M.ProxSettings0);
    w.hex("PROXSETTINGS1_VAL", 2, M.ProxSettings1);
    w.hex("PROXSETTINGS2_VAL", 2, M.ProxSettings2);
    w.hex("PROXSETTINGS3_VAL", 2, M.ProxSettings3);
    w.line("");

    // One define per Tx, 0 to 14. From ACTIVECHANNELS10_VAL the name is a character longer and
    // gets one tab instead of two.
    for (int t = 0; t < 15; ++t) {
        const QByteArray name = "ACTIVECHANNELS" + QByteArray::number(t) + "_VAL";
        w.hex(name.constData(), t < 10 ? 2 : 1, M.FChannelsActive[static_cast<std::size_t>(t)]);
    }
    w.line("");

    w.hex("PROXDB_VAL", 4, M.DbProx);
    w.hex("TOUCHSNAPDB_VAL", 3, M.DbTouchClick);
    w.line("");

    w.text("PMATITARGET_VAL", 3, V.PMATITarget);
    w.text("PMATIC_VAL", 4, V.PMATIC);
    // The result ends with the CR LF of the last define; no blank line follows.
    return w.m_out;
}
