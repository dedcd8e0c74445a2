#pragma once
// A program's manual page (man(7) roff) made from its command table and a hand-written page.
//
// The hand-written page (docs/man/<program>.6.in) holds the prose; a line that is one of these
// markers alone is replaced by what the table says:
//
//   @SYNOPSIS@      the program and each command with its required options and arguments
//   @DESCRIPTION@   the program's description
//   @OPTIONS@       the program's own options, each with its help
//   @COMMANDS@      each command under its group: its help, its options and its examples
//   @EXAMPLES@      the program's examples
//   @include NAME@  the hand-written part NAME (docs/man/NAME), itself expanded
//
// and @VERSION@ anywhere is the program's version ("duv 1.10"), @NAME@ the value given for
// NAME (the build gives where the league and the documentation are installed).
#include "common/app.hpp"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace duv {

// The text of a hand-written part by name; throws when there is none.
using ManualPart = std::function<std::string(const std::string& name)>;

// The page of `program` from the hand-written `page`; throws std::runtime_error naming an
// unknown marker.
std::string manualPage(const Program& program, const std::string& page, const ManualPart& part,
                       const std::map<std::string, std::string>& words = {});

// Text as roff shows it: every backslash and hyphen escaped (an option is copied as typed), a
// line that would start with a control character guarded.
std::string roffText(std::string_view text);

} // namespace duv
