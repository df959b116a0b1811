#pragma once

namespace ostrel
{

class SpaceFX
{
public:
    SpaceFX() = default;
};

} // namespace ostrel
