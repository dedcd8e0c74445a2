// The terminal backend (ncursesw).
