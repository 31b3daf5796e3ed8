// The data log's header and rows, its row rules and its file.
#include "DataLog.h"

#include "FrameDecoder.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>

namespace {

// Rows end in CR LF on every platform, because the file is opened in binary mode.
constexpr const char* kLineEnd = "\r\n";

void appendInt(std::string& out, long long v)
{
    // Twenty-four characters hold any long long, sign included.
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, res.ptr);
}

void appendTwo(std::string& out, int v)
{
    // Writes only the last two digits with a leading zero: 7 gives "07".
    out.push_back(static_cast<char>('0' + v / 10 % 10));
    out.push_back(static_cast<char>('0' + v % 10));
}

void appendField(std::string& out, long long v)
{
    out.push_back('\t');
    appendInt(out, v);
}

void appendLabel(std::string& out, const char* label, int n)
{
    out.push_back('\t');
    out += label;
    appendInt(out, n);
}

std::FILE* openForWriting(const QString& name)
{
    return std::fopen(QFile::encodeName(name).constData(), "wb");
}

} // namespace

LogRowFormatter::LogRowFormatter(const LogChoice& Choice, int MaxMultiTouches)
    : m_choice(Choice)
{
    // Touches take entries 1..max of the touch table and hover points the entries above them, so every
    // column lies inside the table whatever the maximum.
    m_touches = std::clamp(MaxMultiTouches, 0, FrameDecoder::kTouchEntries - 1);
    m_hovers = std::min(m_touches, FrameDecoder::kTouchEntries - 1 - m_touches);
    // This order must match ChannelKind's order, because k is cast to it. Columns are grouped by
    // kind, then Tx, then Rx.
    const bool kinds[] = {Choice.Counts, Choice.LTA, Choice.Delta, Choice.Prox, Choice.Touch, Choice.Snap};
    for (int k = 0; k < 6; ++k) {
        if (!kinds[k])
            continue;
        for (int t = 0; t < FrameDecoder::kTxs; ++t)
            for (int r = 0; r < FrameDecoder::kRxs; ++r)
                if (Choice.Channels[static_cast<std::size_t>(t)][static_cast<std::size_t>(r)])
                    m_channels.push_back({static_cast<ChannelKind>(k), static_cast<std::uint8_t>(t),
                                          static_cast<std::uint8_t>(r)});
    }
}

// The column order here must match AppendRow exactly, or values land under the wrong headings.
void LogRowFormatter::AppendHeader(std::string& Out) const
{
    Out += "Time Stamp\tTime Difference (ms)";
    if (m_choice.XYInfo)
        Out += "\tXY Info";
    // Touch columns run X1, Y1, TS1, X2 and so on, with only the chosen kinds present.
    for (int n = 1; n <= m_touches; ++n) {
        if (m_choice.X)
            appendLabel(Out, "X", n);
        if (m_choice.Y)
            appendLabel(Out, "Y", n);
        if (m_choice.Strength)
            appendLabel(Out, "TS", n);
    }
    for (int n = 1; n <= m_hovers; ++n) {
        if (m_choice.HoverX)
            appendLabel(Out, "HoverX", n);
        if (m_choice.HoverY)
            appendLabel(Out, "HoverY", n);
    }
    // Indexed by ChannelKind. Example: Delta at Tx 3, Rx 4 gives the heading "Delta Tx3Rx4".
    static const char* const kNames[] = {"\tCount Tx", "\tLTA Tx", "\tDelta Tx", "\tProx Tx", "\tTouch Tx", "\tSnap Tx"};
    for (const ChannelColumn& c : m_channels) {
        Out += kNames[static_cast<int>(c.Kind)];
        appendInt(Out, c.Tx);
        Out += "Rx";
        appendInt(Out, c.Rx);
    }
    if (m_choice.PMCount)
        Out += "\tCount PM Channel";
    if (m_choice.PMLta)
        Out += "\tLTA PM Channel";
    if (m_choice.PMProx)
        Out += "\tProx PM Channel";
    Out += kLineEnd;
}

// Example: 09:05:03 and 47 ms gives "09:05:03.(047)".
void LogRowFormatter::AppendTimeStamp(std::string& Out, const QTime& Stamp)
{
    appendTwo(Out, Stamp.hour());
    Out.push_back(':');
    appendTwo(Out, Stamp.minute());
    Out.push_back(':');
    appendTwo(Out, Stamp.second());
    Out += ".(";
    const int ms = Stamp.msec();
    // msec is 0..999, so ms / 100 is a single digit.
    Out.push_back(static_cast<char>('0' + ms / 100));
    appendTwo(Out, ms % 100);
    Out.push_back(')');
}

void LogRowFormatter::AppendRow(std::string& Out, const QTime& Stamp, std::optional<long long> DiffMs,
                                const FrameDecoder& Decoder, bool ProxMode) const
{
    AppendTimeStamp(Out, Stamp);
    // The first row after Start has no previous time and shows "-".
    if (DiffMs)
        appendField(Out, *DiffMs);
    else
        Out += "\t-";
    if (m_choice.XYInfo)
        appendField(Out, Decoder.CurXYInfo);
    for (int n = 1; n <= m_touches; ++n) {
        // Entry 0 of the touch table is never logged. Hover points follow the last touch entry.
        const TXYInfoRec& p = Decoder.FXYInfo[static_cast<std::size_t>(n)];
        if (m_choice.X)
            appendField(Out, p.X);
        if (m_choice.Y)
            appendField(Out, p.Y);
        if (m_choice.Strength)
            appendField(Out, p.TS);
    }
    for (int n = 1; n <= m_hovers; ++n) {
        const TXYInfoRec& p = Decoder.FXYInfo[static_cast<std::size_t>(m_touches + n)];
        if (m_choice.HoverX)
            appendField(Out, p.X);
        if (m_choice.HoverY)
            appendField(Out, p.Y);
    }
    for (const ChannelColumn& c : m_channels) {
        const std::size_t t = c.Tx, r = c.Rx;
        switch (c.Kind) {
        case ChannelKind::Count: appendField(Out, Decoder.FCurrentChs[t][r]); break;
        case ChannelKind::LTA: appendField(Out, Decoder.FLTAChs[t][r]); break;
        case ChannelKind::Delta:
            // Worked in long long, so a count below its LTA gives a negative delta.
            appendField(Out, static_cast<long long>(Decoder.FCurrentChs[t][r]) - Decoder.FLTAChs[t][r]);
            break;
        case ChannelKind::Prox: Out += Decoder.FProxBools[t][r] ? "\t1" : "\t0"; break;
        case ChannelKind::Touch: Out += Decoder.FTouchBools[t][r] ? "\t1" : "\t0"; break;
        case ChannelKind::Snap: Out += Decoder.FClickBools[t][r] ? "\t1" : "\t0"; break;
        }
    }
    // Outside proximity mode these three columns are left off the row, while the header still
    // names them.
    if (ProxMode) {
        if (m_choice.PMCount)
            appendField(Out, Decoder.PMCurrentCh);
        if (m_choice.PMLta)
            appendField(Out, Decoder.PMLTACh);
        if (m_choice.PMProx)
            Out += Decoder.PMBool ? "\t1" : "\t0";
    }
    Out += kLineEnd;
}

std::size_t LogRowFormatter::MaxRowLength() const
{
    // Time stamp and difference, then at most a tab and 11 characters a column.
    const std::size_t columns = 1 + 3 * static_cast<std::size_t>(m_touches) + 2 * static_cast<std::size_t>(m_hovers) +
                                m_channels.size() + 3;
    return 48 + 12 * columns;
}

DataLog::DataLog()
{
    // OpenFile can be replaced; the default opens the file with fopen.
    OpenFile = openForWriting;
    LogTimer.setInterval(500);
    // A tick only marks the next frame as due; FrameDue consumes the mark.
    QObject::connect(&LogTimer, &QTimer::timeout, [this] { FLogNow = true; });
}

DataLog::~DataLog()
{
    // Closes any open file.
    Stop();
}

bool DataLog::Fail(const QString& What)
{
    // errno is read before building the message can change it. Callers zero errno before the
    // failing call, so the text names that call's error.
    const int err = errno;
    m_error = QStringLiteral("%1 \"%2\": %3").arg(What, FLogFileName, QString::fromLocal8Bit(std::strerror(err)));
    return false;
}

bool DataLog::Start(const QString& FileName, const LogChoice& Choice, int MaxMultiTouches)
{
    // Closes any earlier log first; m_error is cleared so only this start's failure is reported.
    Stop();
    m_error.clear();
    FLogFileName = FileName;
    errno = 0;
    FLogFile = OpenFile(FileName);
    if (FLogFile == nullptr)
        return Fail(QStringLiteral("Cannot create"));
    // The column set and touch count are fixed here for the life of the file.
    m_format = LogRowFormatter(Choice, MaxMultiTouches);
    m_row.clear();
    m_row.reserve(m_format.MaxRowLength());
    m_format.AppendHeader(m_row);
    errno = 0;
    const bool written = std::fwrite(m_row.data(), 1, m_row.size(), FLogFile) == m_row.size();
    // fflush makes a write error show now, not at close.
    if (!written || std::fflush(FLogFile) != 0) {
        Fail(QStringLiteral("Cannot write to"));
        std::fclose(FLogFile);
        FLogFile = nullptr;
        // No log runs, so no half-made file is left behind; a device (/dev/full) is never removed.
        if (QFileInfo(FileName).isFile())
            QFile::remove(FileName);
        return false;
    }
    m_rows = 0;
    // The first row prints "-" for its time difference.
    FirstTime = true;
    FLogNow = false;
    FDoLog = true;
    return true;
}

void DataLog::Stop()
{
    // m_error is kept, so a caller can read why WriteRow stopped the log.
    LogTimer.stop();
    FDoLog = false;
    FLogNow = false;
    if (FLogFile != nullptr) {
        std::fclose(FLogFile);
        FLogFile = nullptr;
    }
}

void DataLog::LogTypeChosen(int LogType)
{
    // Type 1 logs on events. Type 2 also runs the 500 ms timer, so a row falls due on a tick or on
    // the sample count, whichever comes first.
    FLogEvents = LogType == 1;
    if (LogType == 2)
        LogTimer.start(500);
    else
        LogTimer.stop();
}

bool DataLog::FrameDue(int LogType, int SampleRate, const LogFrameEvents& Events)
{
    // Type 0 logs every frame.
    if (LogType == 0)
        FLogNow = true;
    if (LogType == 2) {
        ++SampleCount;
        // Example: SampleRate 3 makes frames 1 and 2 not due and frame 3 due, then the count
        // restarts. A rate of 0 or below makes every frame due.
        if (SampleRate <= SampleCount) {
            SampleCount = 0;
            FLogNow = true;
        }
    }
    // An event counts only in event mode and only when its own filter flag is set.
    if (FLogEvents && ((Events.Prox && ProxEvent) || (Events.Touch && TouchEvent) || (Events.Snap && SnapEvent) ||
                       (Events.LowPower && LPEvent) || (Events.XY && XYEvent)))
        FLogNow = true;
    const bool due = FLogNow;
    // Cleared on each call, so one tick or event yields a single row.
    FLogNow = false;
    return due;
}

bool DataLog::WriteRow(const FrameDecoder& Decoder, bool ProxMode)
{
    // False when no log is open: never started, stopped, or ended by an earlier write failure.
    if (FLogFile == nullptr)
        return false;
    NowTime = Clock();
    // The difference is in milliseconds from the previous row's Clock time.
    const std::optional<long long> diff = FirstTime ? std::nullopt : std::optional(PreTime.msecsTo(NowTime));
    FirstTime = false;
    PreTime = NowTime;
    m_row.clear();
    m_format.AppendRow(m_row, NowTime.time(), diff, Decoder, ProxMode);
    errno = 0;
    const bool written = std::fwrite(m_row.data(), 1, m_row.size(), FLogFile) == m_row.size();
    if (!written || std::fflush(FLogFile) != 0) {
        Fail(QStringLiteral("Cannot write to"));
        // Stop closes the file and ends logging, but unlike a failed Start it keeps the file and
        // its rows.
        Stop();
        return false;
    }
    // m_rows counts only rows that were fully written and flushed.
    ++m_rows;
    return true;
}
