// The processor's own 33 ms timer on the message thread.
#include "plugin/PluginProcessor.h"

void OstrelProcessor::timerCallback()
{
    // A change of the selected song part applies that part's snapshot.
    sessionState.switchSongPart();

    // The latency follows the settings that change it; before preparation there is no rate to report for.
    if (audioPath.published().preparedRate.load() > 0.0)
        audioPath.updateReportedLatency();

    // Lane samples the audio thread has let go of are freed here, never on the audio thread.
    audioPath.freeRetiredLaneSamples();
}
