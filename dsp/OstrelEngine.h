/*
 * Declares an engine class without state that can be default-constructed.
 */
#pragma once

namespace ostrel
{

class OstrelEngine
{
public:
    OstrelEngine() = default;
};

} // namespace ostrel
