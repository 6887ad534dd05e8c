#pragma once

#include <concepts>
#include <ostream>
#include <string>

namespace kelvo::test {

// A row of a test table, named by what it tests: the name is the test's name and its printout.
struct NamedRow {
    const char* name;
};

// Found by argument-dependent lookup through the base, so a failing row prints its name only.
template <std::derived_from<NamedRow> Row>
void PrintTo(const Row& row, std::ostream* os) {
    *os << row.name;
}

// The name generator for INSTANTIATE_TEST_SUITE_P over a table of named rows.
inline constexpr auto rowName = [](const auto& info) { return std::string(info.param.name); };

}  // namespace kelvo::test
