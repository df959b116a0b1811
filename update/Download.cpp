#include "update/Download.h"

#include "update/Transfer.h"

namespace tarnwick
{
namespace
{
constexpr int connectTimeoutMs = 15000;
constexpr int outputBufferBytes = 16384;
constexpr int readBufferBytes = 65536;
constexpr juce::uint32 progressIntervalMs = 120;

DownloadResult stoppedAfter (Transfer& transfer, std::unique_ptr<juce::FileOutputStream> out, const juce::File& partial)
{
    transfer.release();
    if (out != nullptr)
        out->flush();
    out.reset();
    partial.deleteFile();
    return { DownloadEnd::stopped };
}
} // namespace

bool isStopped (const Updater::Core& core) { return core.cancelRequested || ! core.alive; }

DownloadResult download (const std::shared_ptr<Updater::Core>& core, const DownloadRequest& request)
{
    request.partial.deleteFile();
    Transfer transfer (core, request.url, connectTimeoutMs, request.headers);
    if (isStopped (*core))
        return stoppedAfter (transfer, nullptr, request.partial);
    if (transfer.stream() == nullptr)
        return { DownloadEnd::noStream, transfer.statusCode() };

    const auto total = request.expectedBytes > 0 ? request.expectedBytes : transfer.stream()->getTotalLength();
    auto out = std::make_unique<juce::FileOutputStream> (request.partial, outputBufferBytes);
    if (! out->openedOk())
        return { DownloadEnd::cantWrite };

    juce::HeapBlock<char> buffer (readBufferBytes);
    if (core->cancelRequested)
        return stoppedAfter (transfer, std::move (out), request.partial);

    juce::int64 got = 0;
    juce::uint32 lastProgress = 0;
    for (;;)
    {
        if (! core->alive)
            return stoppedAfter (transfer, std::move (out), request.partial);

        core->deadline = deadlineAfter (core->stallMs);
        const auto n = transfer.stream()->read (buffer.get(), readBufferBytes);
        if (n <= 0)
            break;

        if (! out->write (buffer.get(), static_cast<size_t> (n)))
            return { DownloadEnd::writeFailed };

        got += n;
        if (got > request.maxBytes)
            return { DownloadEnd::tooBig };

        if (const auto now = juce::Time::getMillisecondCounter(); now - lastProgress > progressIntervalMs)
        {
            if (request.progress)
                request.progress (got, total);
            lastProgress = now;
        }

        if (core->cancelRequested)
            return stoppedAfter (transfer, std::move (out), request.partial);
    }

    transfer.release();
    out->flush();
    if (isStopped (*core))
        return stoppedAfter (transfer, std::move (out), request.partial);
    if (core->timedOut)
    {
        out.reset();
        request.partial.deleteFile();
        return { DownloadEnd::stalled };
    }
    if (out->getStatus().failed())
        return { DownloadEnd::notSaved };
    return { DownloadEnd::complete };
}
} // namespace tarnwick
