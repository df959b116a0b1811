#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <type_traits>
#include <variant>

namespace ostrel
{
// A switch parameter is on above one half.
constexpr bool switchFrom (float plain) noexcept
{
    return plain > 0.5f;
}

// A choice or whole-number parameter, truncated toward zero (0 for values no int can hold).
constexpr int wholeFrom (float plain) noexcept
{
    return (plain > -1.0e6f && plain < 1.0e6f) ? static_cast<int> (plain) : 0;
}

// One field of a settings record and the parameter that fills it.
template <typename Record>
struct PlainField
{
    const char* id;
    std::variant<bool Record::*, int Record::*, float Record::*> member;
};

// Fills every listed field from the parameters' plain values, given in the order of the list.
template <typename Record, std::size_t N>
void assignPlainFields (Record& record, const std::array<PlainField<Record>, N>& fields,
                        std::span<const float, N> plainValues) noexcept
{
    for (std::size_t i = 0; i < N; ++i)
    {
        const auto plain = plainValues[i];
        std::visit (
            [&record, plain] (auto member)
            {
                using Field = std::remove_reference_t<decltype (record.*member)>;
                if constexpr (std::is_same_v<Field, bool>)
                    record.*member = switchFrom (plain);
                else if constexpr (std::is_same_v<Field, int>)
                    record.*member = wholeFrom (plain);
                else
                    record.*member = plain;
            },
            fields[i].member);
    }
}

// A record whose listed fields come from the plain values and whose other fields keep their defaults.
template <typename Record, std::size_t N>
Record recordFrom (const std::array<PlainField<Record>, N>& fields, std::span<const float, N> plainValues) noexcept
{
    Record record;
    assignPlainFields (record, fields, plainValues);
    return record;
}
} // namespace ostrel
