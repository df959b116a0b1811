/*
 * Moves the step grid between the engine's atomic tables, JSON and the "grid" state property. An
 * update reads the atomics into a plain StepGridValues, overlays what the JSON carries, stores the
 * result back and then writes the property from the engine's tables. A restore takes the same path
 * after parsing the property's text.
 */
#include "plugin/state/StepGrid.h"

#include "plugin/state/SessionState.h"
#include "plugin/state/StateJson.h"

#include <cmath>

namespace ostrel
{
namespace
{
// Calls store(i, value) for each finite element of v[member] below `count`.
template <typename Store>
void forEachFiniteElement (const juce::var& v, const char* member, int count, Store&& store)
{
    const auto* elements = v[member].getArray();
    if (elements == nullptr)
        return;

    for (int i = 0; i < juce::jmin (count, elements->size()); ++i)
        if (const auto value = static_cast<double> (elements->getReference (i)); std::isfinite (value))
            store ((size_t) i, value);
}

std::uint32_t lowWord (double value) noexcept
{
    // Truncated to a 64-bit integer (held inside its range first), of which the low 32 bits count:
    // -1 becomes 4294967295.
    constexpr double bound = 9.0e18;
    // Converting a double outside the 64-bit range is undefined, hence the limit before the cast.
    // 4294967297.5 becomes 4294967297, whose low word is 1.
    const auto whole = static_cast<std::int64_t> (juce::jlimit (-bound, bound, value));
    return static_cast<std::uint32_t> (static_cast<std::uint64_t> (whole) & 0xffffffffu);
}
} // namespace

StepGridValues StepGridValues::defaults() noexcept
{
    StepGridValues grid;
    grid.seq.fill (0xffffffffu);
    for (int i = 0; i < mapBands; ++i)
        grid.map[(size_t) i] = mapBands - 1 - i;
    grid.smear.fill (0.5f);
    return grid;
}

void applyGridVar (StepGridValues& grid, const juce::var& v)
{
    forEachFiniteElement (v, "seq", StepGridValues::seqRows,
                          [&] (size_t i, double value) { grid.seq[i] = lowWord (value); });
    // Limited first, then truncated: 3.7 gives 3, 15.9 gives 15 and -2 gives 0.
    forEachFiniteElement (v, "map", StepGridValues::mapBands, [&] (size_t i, double value)
                          { grid.map[i] = static_cast<int> (juce::jlimit (0.0, 15.0, value)); });
    forEachFiniteElement (v, "smear", StepGridValues::smearBands, [&] (size_t i, double value)
                          { grid.smear[i] = static_cast<float> (juce::jlimit (0.0, 1.0, value)); });
}

juce::var gridValuesToVar (const StepGridValues& grid)
{
    juce::Array<juce::var> seq, map, smear;
    // A full row is 4294967295, which a 32-bit int cannot hold, so rows go out as 64-bit integers.
    for (auto row : grid.seq)
        seq.add (static_cast<juce::int64> (row));
    for (auto band : grid.map)
        map.add (band);
    for (auto amount : grid.smear)
        smear.add (static_cast<double> (amount));

    auto* object = new juce::DynamicObject();
    object->setProperty ("seq", seq);
    object->setProperty ("map", map);
    object->setProperty ("smear", smear);
    // The var takes shared ownership of the object, which is freed with its last reference.
    return juce::var (object);
}
} // namespace ostrel

namespace
{
ostrel::StepGridValues readGrid (const ostrel::EngineGrid& grid) noexcept
{
    ostrel::StepGridValues values;
    for (size_t i = 0; i < values.seq.size(); ++i)
        values.seq[i] = grid.seq[i].load();
    for (size_t i = 0; i < values.map.size(); ++i)
        values.map[i] = grid.map[i].load();
    for (size_t i = 0; i < values.smear.size(); ++i)
        values.smear[i] = grid.smear[i].load();
    return values;
}

// One atomic store per element; the audio thread may see a table half updated for one chunk.
void writeGrid (ostrel::EngineGrid& grid, const ostrel::StepGridValues& values) noexcept
{
    for (size_t i = 0; i < values.seq.size(); ++i)
        grid.seq[i].store (values.seq[i]);
    for (size_t i = 0; i < values.map.size(); ++i)
        grid.map[i].store (values.map[i]);
    for (size_t i = 0; i < values.smear.size(); ++i)
        grid.smear[i].store (values.smear[i]);
}
} // namespace

juce::var SessionState::gridToVar() const
{
    return ostrel::gridValuesToVar (readGrid (grid));
}

void SessionState::setGridFromVar (const juce::var& v)
{
    // The page and a restore may both write the grid; the lock keeps their updates whole.
    const juce::ScopedLock lock (stateLock);
    // Starting from the current tables lets a partial object change part of the grid: with "smear"
    // alone, seq and map go back unchanged.
    auto values = readGrid (grid);
    ostrel::applyGridVar (values, v);
    writeGrid (grid, values);
    // Built from the tables after writeGrid, not from v, so the property holds all 52 elements as
    // limited: a smear of 1.7 is kept as 1.
    setStateProperty ("grid", ostrel::oneLineJson (gridToVar()));
}

// Empty text leaves grid and property alone. Malformed text parses to a void var, which changes no
// element, yet setGridFromVar still rewrites the property from the current grid.
void SessionState::loadGridFromState()
{
    const auto text = stateProperty ("grid").toString();
    if (text.isNotEmpty())
        setGridFromVar (ostrel::parseStateJson (text));
}
