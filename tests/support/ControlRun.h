#pragma once

#include "dsp/vocoder/OstrelEngine.h"

#include <memory>

namespace ostrel::test
{
// A prepared engine with a record of its own ("Auto Key" off), called one silent sample at a time: each
// call runs the control update at its top.
struct ControlRun
{
    std::unique_ptr<OstrelEngine> engine = std::make_unique<OstrelEngine>();
    EngineParams params;
    Transport transport;

    explicit ControlRun (double rate = 48000.0)
    {
        engine->prepare (rate);
        params.keyAuto = false;
    }

    void call()
    {
        const float voice = 0.0f;
        float l = 0.0f, r = 0.0f;
        engine->process (&voice, nullptr, nullptr, nullptr, &l, &r, 1, params, transport, nullptr, nullptr);
    }
};
} // namespace ostrel::test
