// A scope guard for the main window's Boolean flags (FLoadingSettings and its like).
#pragma once

// Sets a flag for as long as it lives and puts the previous value back, however the scope is left. Lives on
// the stack of the thread that owns the flag.
class FlagGuard {
public:
    explicit FlagGuard(bool& flag)
        : m_flag(flag), m_previous(flag)
    {
        m_flag = true;
    }
    ~FlagGuard() { m_flag = m_previous; }
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;

private:
    bool& m_flag;
    bool m_previous;
};
