// Text helpers more than one layer needs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace runtime {

// Replaces every occurrence of `from`, scanning left to right and never inside text it has put in.
// An empty `from` leaves the text as it is: there is nothing to find.
void replaceAll(std::string& text, std::string_view from, std::string_view to);
void replaceAll(std::u16string& text, std::u16string_view from, std::u16string_view to);

// The pieces between separators, empty ones included: "a//b/" gives "a", "", "b", "".
std::vector<std::string> split(const std::string& text, char separator);

}  // namespace runtime
