#pragma once

namespace ostrel
{

class VocalFX
{
public:
    VocalFX() = default;
};

} // namespace ostrel
