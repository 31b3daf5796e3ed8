// The remote-control message framing and the command's result.
#include "RemoteCommand.h"

#include <algorithm>
#include <cstring>

int RemoteMessageReader::room() const
{
    // One byte more than the text, for the ending zero.
    return m_state == State::Incomplete ? MaxText + 1 - static_cast<int>(m_bytes.size()) : 0;
}

RemoteMessageReader::State RemoteMessageReader::feed(const char* data, int size)
{
    if (m_state != State::Incomplete || size <= 0)
        return m_state;
    // Because take is clipped to room(), at most 257 bytes are ever stored; if all 257 arrive
    // without a zero byte the message becomes TooLong, while exactly 256 bytes with no zero stays
    // Incomplete.
    const int take = std::min(size, room());
    const void* zero = std::memchr(data, 0, static_cast<std::size_t>(take));
    if (zero != nullptr) {
        // The bytes before the zero are kept; the zero and everything after it are dropped, and
        // later calls to feed return Complete unchanged.
        m_bytes.append(data, static_cast<const char*>(zero) - data);
        m_state = State::Complete;
        return m_state;
    }
    m_bytes.append(data, take);
    if (m_bytes.size() > MaxText)
        m_state = State::TooLong;
    return m_state;
}

RemoteMessageReader::State RemoteMessageReader::finish()
{
    // Finishing leaves a TooLong message TooLong.
    if (m_state == State::Incomplete)
        m_state = State::Complete;
    return m_state;
}

RemoteCommandResult ParseRemoteCommand(const QString& Data)
{
    RemoteCommandResult r;
    if (Data.contains(QStringLiteral("Close"))) {
        r.result = 2;
        r.close = true;
    }
    // The checks are independent, so text holding both words gives result 1 with close still set.
    if (Data.contains(QStringLiteral("Status")))
        r.result = 1;
    return r;
}
