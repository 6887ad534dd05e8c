#pragma once

#include <array>
#include <cstddef>

namespace kelvo {

// The five fields of a notification run, by the letters of the formulas: R, M, A, C and N.
enum class Field { Ring, Message, Abonents, Channels, Notify };
inline constexpr std::size_t kFieldCount = 5;

// The three commands, each named after the field it solves for.
enum class Command { NotifyLength, ChannelsCount, AbonentsCount };

// What tells one command from another: the field it writes and the four it reads, in the order
// it reads them.
struct CommandRule {
    Command command;
    Field target;
    std::array<Field, 4> reads;
};

// The commands in the order of their buttons on the window, But1 to But3.
inline constexpr std::array<CommandRule, 3> kCommands{{
    {Command::NotifyLength,
     Field::Notify,
     {Field::Abonents, Field::Message, Field::Ring, Field::Channels}},
    {Command::ChannelsCount,
     Field::Channels,
     {Field::Abonents, Field::Message, Field::Ring, Field::Notify}},
    {Command::AbonentsCount,
     Field::Abonents,
     {Field::Notify, Field::Channels, Field::Message, Field::Ring}},
}};

constexpr std::size_t index(Field field) {
    return static_cast<std::size_t>(field);
}

constexpr const CommandRule& ruleOf(Command command) {
    return kCommands[static_cast<std::size_t>(command)];
}

// The field a command writes.
constexpr Field targetOf(Command command) {
    return ruleOf(command).target;
}

static_assert(ruleOf(Command::NotifyLength).command == Command::NotifyLength &&
                  ruleOf(Command::ChannelsCount).command == Command::ChannelsCount &&
                  ruleOf(Command::AbonentsCount).command == Command::AbonentsCount,
              "kCommands is indexed by Command");

}  // namespace kelvo
