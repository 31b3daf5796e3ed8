// The data log: the columns a log holds, its header and row text, its row rules and the open log file.
#pragma once

#include <QDateTime>
#include <QString>
#include <QTimer>

#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class FrameDecoder;

// What the user ticked in the log set-up window. Channels[t][r]: channel (Tx t, Rx r) is logged.
struct LogChoice {
    bool XYInfo = false;
    bool X = false, Y = false, Strength = false;
    bool HoverX = false, HoverY = false;
    bool Counts = false, LTA = false, Delta = false, Prox = false, Touch = false, Snap = false;
    bool PMCount = false, PMLta = false, PMProx = false;
    std::array<std::array<bool, 10>, 15> Channels{};
};

// The columns of one log, fixed when it starts, and their header and row text. Rows are appended to a
// buffer the caller reuses, so a row allocates nothing once the buffer has grown to a row's size.
class LogRowFormatter {
public:
    LogRowFormatter() = default;
    // MaxMultiTouches: the touch maximum of the whole log. Hover columns stop at the end of the touch table.
    LogRowFormatter(const LogChoice& Choice, int MaxMultiTouches);

    int Touches() const { return m_touches; }
    int Hovers() const { return m_hovers; }

    // The header line, CR LF included.
    void AppendHeader(std::string& Out) const;
    // One row, CR LF included: the time stamp, the milliseconds since the previous row ("-" without one),
    // then the columns from the decoder's tables. ProxMode: the proximity-mode columns follow.
    void AppendRow(std::string& Out, const QTime& Stamp, std::optional<long long> DiffMs, const FrameDecoder& Decoder,
                   bool ProxMode) const;
    // The time stamp as "hh:mm:ss.(zzz)".
    static void AppendTimeStamp(std::string& Out, const QTime& Stamp);
    // An upper bound of a row's length, for reserving the buffer.
    std::size_t MaxRowLength() const;

private:
    enum class ChannelKind : std::uint8_t { Count, LTA, Delta, Prox, Touch, Snap };
    struct ChannelColumn {
        ChannelKind Kind;
        std::uint8_t Tx, Rx;
    };
    LogChoice m_choice;
    int m_touches = 0;
    int m_hovers = 0;
    std::vector<ChannelColumn> m_channels; // in column order
};

// The events a frame reports, for an events log.
struct LogFrameEvents {
    bool Prox = false, Touch = false, Snap = false, LowPower = false, XY = false;
};

// The open data log of the main window: its file, its state, its row rules and the formatting of its rows.
// Owned by the main window as Log; GUI thread only. Keeps the design's names: the main window's FLogFile,
// FLogFileName, FDoLog, FLogNow and FLogEvents, and the log set-up window's PreTime, NowTime, FirstTime,
// SampleCount and event flags.
class DataLog {
public:
    DataLog();
    ~DataLog();
    DataLog(const DataLog&) = delete;
    DataLog& operator=(const DataLog&) = delete;

    // Creates the file (an existing one is replaced) and writes the header. False, with the file closed and
    // removed and the reason in Error(), when that failed.
    bool Start(const QString& FileName, const LogChoice& Choice, int MaxMultiTouches);
    // Closes the file; the log no longer runs.
    void Stop();

    // The main window's own log type list was chosen from: 0 all frames and 1 events without the timer, 2
    // a row at every timer tick.
    void LogTypeChosen(int LogType);
    // Row rules of one completed frame (log type 0 all frames, 1 on events, 2 every SampleRate-th frame):
    // true when the frame writes a row. FLogNow is cleared by it.
    bool FrameDue(int LogType, int SampleRate, const LogFrameEvents& Events);
    // Writes and flushes the row of this frame. False, with the reason in Error(), when the write failed;
    // the file is then closed and the log stopped.
    bool WriteRow(const FrameDecoder& Decoder, bool ProxMode);

    // The reason of the last failure, naming the file.
    const QString& Error() const { return m_error; }
    const LogRowFormatter& Formatter() const { return m_format; }
    // Rows written since the start.
    long long Rows() const { return m_rows; }

    // The local time of a row; tests put in a fixed clock.
    std::function<QDateTime()> Clock = [] { return QDateTime::currentDateTime(); };
    // Opens the file for writing; tests put in one that fails.
    std::function<std::FILE*(const QString&)> OpenFile;

    std::FILE* FLogFile = nullptr;
    QString FLogFileName;
    bool FDoLog = false;
    bool FLogNow = false;
    bool FLogEvents = false;
    // 500 ms, off; each tick makes the next frame write a row. Only the main window's own log type list
    // starts it.
    QTimer LogTimer;

    QDateTime PreTime, NowTime;
    bool FirstTime = true;
    int SampleCount = 0;
    bool ProxEvent = false, TouchEvent = false, SnapEvent = false, LPEvent = false, XYEvent = false;

private:
    bool Fail(const QString& What);
    LogRowFormatter m_format;
    std::string m_row; // reused for every row
    QString m_error;
    long long m_rows = 0;
};
