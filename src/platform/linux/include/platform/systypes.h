// The system's own types that the platform interfaces name.
#pragma once
#include <sys/types.h>
