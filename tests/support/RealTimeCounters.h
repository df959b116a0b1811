#pragma once

namespace ostrel::test
{
// What the current thread did that an audio thread must never do.
struct RealTimeCounts
{
    long allocations = 0;
    long frees = 0;
    long locks = 0;       // mutex locks, condition and semaphore waits
    long systemCalls = 0; // file and console I/O, sleeps, yields

    bool clean() const noexcept { return allocations == 0 && frees == 0 && locks == 0 && systemCalls == 0; }
};

// Counts, on the thread that creates it and while it lives, the calls above. The test program replaces
// the C allocation functions and wraps the lock, wait, sleep and I/O entry points to count them.
class RealTimeWatch
{
public:
    RealTimeWatch() noexcept;
    ~RealTimeWatch();

    RealTimeCounts counts() const noexcept;

    RealTimeWatch (const RealTimeWatch&) = delete;
    RealTimeWatch& operator= (const RealTimeWatch&) = delete;
};
} // namespace ostrel::test
