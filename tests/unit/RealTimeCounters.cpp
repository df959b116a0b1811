// Replaces the C allocation functions and wraps lock, wait, sleep and I/O entry points of the C
// library for the whole test program, counting the calls a watched thread makes (see RealTimeCounters.h).
// Under AddressSanitizer, which owns the heap, allocations are counted through its hooks instead.
#include "tests/support/RealTimeCounters.h"
#include "tests/support/Sanitizers.h"

#if OSTREL_UNDER_ASAN
#include <sanitizer/allocator_interface.h>
#endif

#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <semaphore.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstddef>
#include <cstring>

#if ! OSTREL_UNDER_ASAN
// Defines C library entry points inside the test program, each adding to a counter of the calling
// thread while that thread is watched and then forwarding to the real function. Allocation
// wrappers forward to the __libc_ names declared here; the others look up the next definition with
// dlsym. RealTimeWatch zeroes the thread's counters and turns counting on until it is destroyed.
// Under AddressSanitizer the allocation wrappers drop out and its hooks feed the same counters.
extern "C"
{
    // Direct names rather than a dlsym lookup, because dlsym may itself allocate and would then
    // come back into the wrapper that is still looking for its target.
    void* __libc_malloc (size_t) noexcept;
    void* __libc_calloc (size_t, size_t) noexcept;
    void* __libc_realloc (void*, size_t) noexcept;
    void* __libc_memalign (size_t, size_t) noexcept;
    void __libc_free (void*) noexcept;
}
#endif

namespace
{
struct ThreadCounts
{
    bool watching = false;
    ostrel::test::RealTimeCounts counts;
};

// One copy per thread, so calls made by other threads never show up in a watched thread's result
// and the increments need no atomics.
thread_local ThreadCounts current;

void countAllocation() noexcept
{
    if (current.watching)
        ++current.counts.allocations;
}

void countLock() noexcept
{
    if (current.watching)
        ++current.counts.locks;
}

void countSystemCall() noexcept
{
    if (current.watching)
        ++current.counts.systemCalls;
}

// The C library's own definition of a wrapped function.
template <typename Function>
Function next (const char* name) noexcept
{
    Function function = nullptr;
    // RTLD_NEXT searches the objects after this one, so the result is the library's function and
    // not the wrapper, which would otherwise call itself without end.
    void* symbol = dlsym (RTLD_NEXT, name);
    static_assert (sizeof (symbol) == sizeof (function));
    // The bytes are copied because a conversion from an object pointer to a function pointer is
    // only conditionally supported in C++; the assertion above ensures that both have the same
    // size.
    std::memcpy (&function, &symbol, sizeof (function));
    return function;
}

// Expands to statements in the body of a wrapper: the lookup runs once, on the wrapper's first
// call, and a missing symbol returns -1 from the wrapper itself. It therefore fits only functions
// with an integer result, and the wrapper must do its counting before it.
#define OSTREL_NEXT(name) \
    static const auto real = next<decltype (&::name)> (#name); \
    if (real == nullptr) \
    { \
        errno = ENOSYS; \
        return -1; \
    }
} // namespace

namespace ostrel::test
{
// Use one watch per thread at a time: an inner one would zero the outer one's counts, and its end
// would stop the counting for both.
RealTimeWatch::RealTimeWatch() noexcept
{
    current.counts = {};
    current.watching = true;
}

RealTimeWatch::~RealTimeWatch()
{
    current.watching = false;
}

RealTimeCounts RealTimeWatch::counts() const noexcept
{
    // Reads the counters of the thread that calls it, so it has to be called on the thread that
    // created the watch.
    return current.counts;
}
} // namespace ostrel::test

#if OSTREL_UNDER_ASAN
namespace
{
void onAllocation (const volatile void*, size_t) noexcept
{
    countAllocation();
}

void onFree (const volatile void* block) noexcept
{
    if (block != nullptr && current.watching)
        ++current.counts.frees;
}

// The initializer does the installing, so the hooks are set during static initialization without a
// call from any test.
[[maybe_unused]] const int hooksInstalled = __sanitizer_install_malloc_and_free_hooks (onAllocation, onFree);
} // namespace
#endif

extern "C"
{
#if ! OSTREL_UNDER_ASAN
    void* malloc (size_t size) noexcept
    {
        countAllocation();
        return __libc_malloc (size);
    }

    void* calloc (size_t count, size_t size) noexcept
    {
        countAllocation();
        return __libc_calloc (count, size);
    }

    void* realloc (void* block, size_t size) noexcept
    {
        // Counts as one allocation even when the block shrinks or stays in place, and never as a
        // free.
        countAllocation();
        return __libc_realloc (block, size);
    }

    void* memalign (size_t alignment, size_t size) noexcept
    {
        countAllocation();
        return __libc_memalign (alignment, size);
    }

    void* aligned_alloc (size_t alignment, size_t size) noexcept
    {
        countAllocation();
        return __libc_memalign (alignment, size);
    }

    int posix_memalign (void** result, size_t alignment, size_t size) noexcept
    {
        countAllocation();
        // The alignment must be a multiple of the pointer size and a power of two. With 8-byte
        // pointers, 4 fails the first test; 24 passes it but fails the second, as 24 & 23 is 16.
        if (alignment % sizeof (void*) != 0 || (alignment & (alignment - 1)) != 0)
            return EINVAL;
        *result = __libc_memalign (alignment, size);
        // Null is a failure only when bytes were asked for; a request for 0 bytes may give null
        // and still succeed.
        return *result != nullptr || size == 0 ? 0 : ENOMEM;
    }

    void free (void* block) noexcept
    {
        // Freeing null releases nothing, so it is not counted.
        if (block != nullptr && current.watching)
            ++current.counts.frees;
        __libc_free (block);
    }
#endif

    int pthread_mutex_lock (pthread_mutex_t* mutex) noexcept
    {
        countLock();
        OSTREL_NEXT (pthread_mutex_lock)
        return real (mutex);
    }

    int pthread_cond_wait (pthread_cond_t* condition, pthread_mutex_t* mutex)
    {
        // A wait gives up the mutex and takes it again, so it counts as a lock.
        countLock();
        OSTREL_NEXT (pthread_cond_wait)
        return real (condition, mutex);
    }

    int pthread_cond_timedwait (pthread_cond_t* condition, pthread_mutex_t* mutex, const struct timespec* until)
    {
        countLock();
        OSTREL_NEXT (pthread_cond_timedwait)
        return real (condition, mutex, until);
    }

    int sem_wait (sem_t* semaphore)
    {
        countLock();
        OSTREL_NEXT (sem_wait)
        return real (semaphore);
    }

    int nanosleep (const struct timespec* duration, struct timespec* left)
    {
        countSystemCall();
        OSTREL_NEXT (nanosleep)
        return real (duration, left);
    }

    int usleep (useconds_t microseconds)
    {
        countSystemCall();
        OSTREL_NEXT (usleep)
        return real (microseconds);
    }

    int sched_yield() noexcept
    {
        countSystemCall();
        OSTREL_NEXT (sched_yield)
        return real();
    }

    ssize_t read (int file, void* data, size_t size)
    {
        countSystemCall();
        OSTREL_NEXT (read)
        return real (file, data, size);
    }

    ssize_t write (int file, const void* data, size_t size)
    {
        countSystemCall();
        OSTREL_NEXT (write)
        return real (file, data, size);
    }

    int open (const char* path, int flags, ...)
    {
        countSystemCall();
        mode_t mode = 0;
        // The mode argument may be read only when the flags say that the caller passed one.
        // O_TMPFILE consists of several bits, one shared with O_DIRECTORY, so all of them must
        // match; a plain non-zero test would also accept a directory open.
        if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE)
        {
            va_list arguments;
            va_start (arguments, flags);
            mode = (mode_t) va_arg (arguments, int);
            va_end (arguments);
        }
        OSTREL_NEXT (open)
        return real (path, flags, mode);
    }

    int close (int file)
    {
        countSystemCall();
        OSTREL_NEXT (close)
        return real (file);
    }
}
