#pragma once
// Ways of leaving the program from deep inside. They unwind to main, which restores the
// terminal before the process ends; nothing below main calls exit().
#include <stdexcept>
#include <string>

namespace duv {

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
