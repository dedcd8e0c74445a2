#pragma once
// The picture formatter used by every statistics screen and printout.
//  - "#" is a digit position, "." the decimal point; other characters print as they stand.
//  - A number is rounded to as many decimals as there are "#" after the point and
//    right-aligned; a digit position before the point is always filled (0.583 in "#.###"
//    prints "0.583"); a minus sign takes a digit position; a number too wide for its
//    positions is printed in full after a "%".
//  - A backslash, k blanks and a backslash make a text field k + 2 characters wide,
//    left-aligned, cut or padded with blanks.
#include <string>
#include <string_view>

namespace duv {

// Format one number with a picture holding one numeric field (plus literal characters).
std::string usingNumber(std::string_view picture, double value);

// Format one text with a picture holding one text field "\  \" (plus literal characters).
std::string usingText(std::string_view picture, std::string_view text);

} // namespace duv
