#pragma once

#include <array>
#include <string_view>

namespace kelvo {

// The five quantities of a notification run. Their ranges and values at start belong to the
// window's form definition; these are what they mean.
enum class Parameter { RingLength, MessageLength, AbonentsCount, ChannelsCount, NotifyLength };

struct ParameterInfo {
    Parameter parameter;
    std::string_view name;
    std::string_view meaning;
    std::string_view unit;
};

inline constexpr std::array<ParameterInfo, 5> kParameters{{
    {Parameter::RingLength, "RingLength", "time to get through to one subscriber", "seconds"},
    {Parameter::MessageLength, "MessageLength", "duration of the message", "seconds"},
    {Parameter::AbonentsCount, "AbonentsCount", "subscribers to notify", "subscribers"},
    {Parameter::ChannelsCount, "ChannelsCount", "channels calling at once", "channels"},
    {Parameter::NotifyLength, "NotifyLength", "duration of the whole run", "minutes"},
}};

}  // namespace kelvo
