// What the program's console is.
#pragma once

namespace platform {
// Whether standard error goes to a terminal (progress lines are for people, not for files).
bool stderrIsTerminal();
} // namespace platform
