#include "platform/console.h"
#include <cstdio>
#include <io.h>

bool platform::stderrIsTerminal()
{
    return ::_isatty(::_fileno(stderr)) != 0;
}
