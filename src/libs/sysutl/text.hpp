#pragma once
// Small text helpers for blank-padded fixed-width fields and messages.
#include <cstddef>
#include <string>
#include <string_view>

namespace kelp {

// The text without its trailing blanks (names arrive in blank-padded fields).
inline std::string trimmed(std::string_view text) {
  const auto end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

// The text cut or blank-padded to exactly `width` characters, as a character
// variable of that length holds it.
inline std::string fixed(std::string_view text, std::size_t width) {
  std::string s(text.substr(0, width));
  s.resize(width, ' ');
  return s;
}

// The text starting in the given column (1 = first) of a line.
inline std::string at_column(int column, std::string_view text) {
  return std::string(static_cast<std::size_t>(column > 1 ? column - 1 : 0), ' ').append(text);
}

// A message in lines of at most `width` columns, broken at blanks: the first
// line starts with `lead` (" ++>"), the next with four blanks, each word
// after one blank. A word too long for any line (a long folder name) stands
// on a line of its own. The lines are joined by line ends, with none after
// the last.
inline std::string message_lines(std::string_view text, std::string_view lead = " ++>", std::size_t width = 80) {
  constexpr std::string_view kIndent = "    ";
  std::string lines;
  std::string line(lead);
  std::size_t from = 0;
  while (from < text.size()) {
    std::size_t to = text.find(' ', from);
    if (to == std::string_view::npos) to = text.size();
    const std::string_view word = text.substr(from, to - from);
    if (line.size() + 1 + word.size() > width && line.size() > kIndent.size()) {
      lines.append(line).append("\n");
      line = kIndent;
    }
    line.append(" ").append(word);
    from = to + 1;
  }
  return lines.append(line);
}

}  // namespace kelp
