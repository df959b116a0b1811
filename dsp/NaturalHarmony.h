#pragma once

namespace ostrel
{

class NaturalHarmony
{
public:
    NaturalHarmony() = default;
};

} // namespace ostrel
