#pragma once
// Ways of leaving the program from deep inside. They unwind to main, which restores the
// terminal before the process ends; nothing below main calls exit().
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace duv {

// Text from a data file as a message shows it: cut to `maxChars` characters ("..." after a
// cut) and every byte outside printable ASCII written as an escape (\t, \r, \n, \xNN), so
// junk or an escape sequence in a file can neither flood the screen nor reach the terminal.
inline std::string messageText(std::string_view text, std::size_t maxChars) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    std::size_t shown = 0;
    for (char c : text) {
        if (shown == maxChars) {
            out += "...";
            break;
        }
        const auto u = static_cast<unsigned char>(c);
        if (c == '\t')
            out += "\\t";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else if (u < 32 || u >= 127) {
            out += "\\x";
            out += hex[u >> 4];
            out += hex[u & 15];
        } else
            out += c;
        ++shown;
    }
    return out;
}

// An item of a data file quoted in a message: messageText in double quotes.
inline std::string quotedItem(std::string_view item, std::size_t maxChars = 24) {
    return "\"" + messageText(item, maxChars) + "\"";
}

// A file name as messages show it (names come from data files too).
inline std::string shownFileName(std::string_view name) {
    return messageText(name, 40);
}

// A fault that ends the program with a message (missing or short data file, ...).
struct FatalError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The user chose to leave the program (exit key, quit command).
struct ProgramExit {
    int status = 0;
};

// Keyboard input ended (headless script ran out, stdin closed).
struct EndOfInput {};

// Start another program in place of this one once the terminal is restored.
struct LaunchRequest {
    std::string path; // resolved executable path
    std::string workingDir;
};

} // namespace duv
