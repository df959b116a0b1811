#pragma once

namespace ostrel
{

// One sample of what the carriers hand to the band synthesis.
struct CarrierFrame
{
    float left = 0.0f, right = 0.0f; // right equals left unless the carrier is stereo
    bool stereo = false;             // only while the harmony carrier is on
    float gateSum = 0.0f;            // lane gates times lane levels, muted lanes left out
    float direct = 0.0f;             // drums and lane samples heard as they are
    float midiGate = 0.0f;           // 1.5 x the loudest MIDI key
    float noise = 0.0f;              // the sample period's white-noise value
};

} // namespace ostrel
