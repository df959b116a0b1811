/*
 * Converts update data to and from JSON values, with 64-bit integers passing through double in
 * both directions.
 */
#include "update/UpdateInfo.h"

#include <cmath>

namespace tarnwick
{
juce::var UpdateInfo::toVar() const
{
    auto* o = new juce::DynamicObject();
    o->setProperty ("type", "info");
    o->setProperty ("ok", ok);
    o->setProperty ("newer", newer);
    o->setProperty ("skipped", skipped);
    o->setProperty ("canInstall", canInstall);
    o->setProperty ("osTooOld", osTooOld);
    o->setProperty ("minMacOS", minMacOS);
    o->setProperty ("current", current);
    o->setProperty ("latest", latest);
    o->setProperty ("notes", notes);
    o->setProperty ("page", page);
    // A double holds whole numbers exactly up to 2^53, far above any present-day time in
    // milliseconds.
    o->setProperty ("bytes", static_cast<double> (bytes));
    o->setProperty ("checkedAt", static_cast<double> (checkedAt));
    return juce::var (o);
}

juce::int64 int64FromJson (const juce::var& value)
{
    const auto d = static_cast<double> (value);
    // Beyond +-2^63 (and for NaN) the conversion would be undefined.
    constexpr double limit = 9.2e18;
    // The limit sits just below 2^63 (about 9.223e18), so the cast stays defined: 1e19 gives 0,
    // while 12.9 passes and is cut to 12.
    if (! std::isfinite (d) || d >= limit || d <= -limit)
        return 0;
    return static_cast<juce::int64> (d);
}
} // namespace tarnwick
