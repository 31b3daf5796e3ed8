// Reading a fuzz input as a stream of small values (past its end every value is 0), and set-up kept for a run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    bool empty() const { return m_at >= m_size; }
    std::uint8_t byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    std::uint16_t word() { return static_cast<std::uint16_t>(byte() << 8 | byte()); }
    // Up to count bytes, fewer at the end of the input.
    std::vector<std::uint8_t> bytes(std::size_t count)
    {
        const std::size_t n = count < m_size - m_at ? count : m_size - m_at;
        std::vector<std::uint8_t> out(m_data + m_at, m_data + m_at + n);
        m_at += n;
        return out;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

// One object for the whole run, for a set-up too slow to repeat for every input; destroyed at exit.
template <class T>
T& keptForTheRun()
{
    static T value;
    return value;
}
