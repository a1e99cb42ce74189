#include "platform/console.h"
#include <unistd.h>

bool platform::stderrIsTerminal()
{
    return ::isatty(STDERR_FILENO) != 0;
}
