/*
 * Streams one GET into a partial file and reduces whatever happened to a single DownloadEnd. The
 * loop reads a block, writes it, checks the size limit and, when enough has arrived, moves the
 * deadline on. Stop requests are seen between reads, and a time-out is read from the core's
 * timedOut flag. After the loop, the possible causes of a short body are tested in a fixed order.
 */
#include "update/Download.h"

#include "update/SharedPool.h"
#include "update/Transfer.h"

namespace tarnwick
{
namespace
{
constexpr int connectTimeoutMs = 15000;
constexpr int outputBufferBytes = 16384;
constexpr int readBufferBytes = 65536;
constexpr juce::uint32 progressIntervalMs = 120;

DownloadEnd endOf (Transfer::Outcome outcome)
{
    switch (outcome)
    {
        case Transfer::Outcome::badStatus: return DownloadEnd::badStatus;
        case Transfer::Outcome::elsewhere: return DownloadEnd::elsewhere;
        // Asked only when there is no stream, so an outcome of open counts as no answer too.
        case Transfer::Outcome::open:
        case Transfer::Outcome::noAnswer: break;
    }
    return DownloadEnd::noAnswer;
}
} // namespace

bool isStopped (const Updater::Core& core) { return core.cancelRequested || ! core.alive || updateThreadsClosing(); }

DownloadResult download (const std::shared_ptr<Updater::Core>& core, const DownloadRequest& request)
{
    // FileOutputStream appends to an existing file, so an old one has to go first.
    request.partial.deleteFile();
    Transfer transfer (core, request.url, connectTimeoutMs, request.headers);
    if (isStopped (*core))
        return { DownloadEnd::stopped };
    if (transfer.stream() == nullptr)
        return { core->timedOut ? DownloadEnd::noAnswer : endOf (transfer.outcome()), transfer.statusCode() };

    const auto serverLength = transfer.stream()->getTotalLength();
    // JUCE gives -1 for an unknown length, so progress may carry a total of -1.
    const auto total = request.expectedBytes > 0 ? request.expectedBytes : serverLength;
    auto out = std::make_unique<juce::FileOutputStream> (request.partial, outputBufferBytes);
    if (! out->openedOk())
        return { DownloadEnd::cantWrite };

    // Every early end below leaves no partial file behind.
    const auto endWith = [&] (DownloadEnd end) {
        transfer.release();
        out.reset();
        request.partial.deleteFile();
        return DownloadResult { end };
    };

    juce::HeapBlock<char> buffer (readBufferBytes);
    juce::int64 got = 0, gotWhenArmed = 0;
    juce::uint32 lastProgress = 0;
    core->deadline = deadlineAfter (core->stallMs);
    for (;;)
    {
        if (isStopped (*core))
            return endWith (DownloadEnd::stopped);

        const auto n = transfer.stream()->read (buffer.get(), readBufferBytes);
        if (n <= 0)
            break;

        if (! out->write (buffer.get(), static_cast<size_t> (n)))
            return endWith (DownloadEnd::writeFailed);

        got += n;
        // Checked after the write, so the file may pass the limit by up to one block before it is
        // deleted.
        if (got > request.maxBytes)
            return endWith (DownloadEnd::tooBig);

        // A trickle that keeps each read alive has still stopped moving.
        if (got - gotWhenArmed >= minProgressBytes)
        {
            // With reads of 300 bytes, the fourth brings the count to 1200 and moves the deadline;
            // the next move needs 2224.
            core->deadline = deadlineAfter (core->stallMs);
            gotWhenArmed = got;
        }

        // Unsigned subtraction stays right when the millisecond counter wraps.
        if (const auto now = juce::Time::getMillisecondCounter(); now - lastProgress > progressIntervalMs)
        {
            if (request.progress)
                request.progress (got, total);
            lastProgress = now;
        }
    }

    const bool streamFailed = transfer.stream()->isError();
    transfer.release();
    out->flush();
    // The order decides what is reported: a cancelled or timed-out transfer may also be short, and
    // would otherwise pass for cut off.
    if (isStopped (*core))
        return endWith (DownloadEnd::stopped);
    if (core->timedOut)
        return endWith (DownloadEnd::stalled);
    if (out->getStatus().failed())
        return endWith (DownloadEnd::notSaved);
    // With an unknown length (-1), only the stream's own error can show a cut.
    if (streamFailed || (serverLength >= 0 && got != serverLength))
        return endWith (DownloadEnd::cutOff);
    return { DownloadEnd::complete };
}
} // namespace tarnwick
