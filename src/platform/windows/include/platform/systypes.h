// The system's own types that the platform interfaces name. Windows has no group numbers:
// the connection check's group functions take a plain number there and find none.
#pragma once

namespace diag {
using gid_t = unsigned int;
}
