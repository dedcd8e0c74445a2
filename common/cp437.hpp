#pragma once
// Code page 437, the character set of the screen buffer, and its Unicode equivalents.
#include <cstdint>
#include <string>
#include <string_view>

namespace duv {

// The Unicode character shown for a screen byte. Byte 0 shows as a blank; bytes 1..31 and
// 127 are the code page's symbols (26 is the right arrow, 27 the left arrow).
char32_t cp437ToUnicode(std::uint8_t byte);

// The screen byte for a typed Unicode character: ASCII as is, the code page's letters and
// symbols from 128 up by their Unicode value; 0 when the code page has no such character.
std::uint8_t unicodeToCp437(char32_t ch);

// Code page 437 text (data files, screen rows) as UTF-8; ASCII stays as it is.
std::string cp437ToUtf8(std::string_view text);

} // namespace duv
