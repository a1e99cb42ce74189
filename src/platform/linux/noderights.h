// A device node's owner, group and mode with this user's groups, read from the system, for the
// rights advice (core/diag/rights.h) of Connect, the start and the connection check.
#pragma once
#include "core/diag/rights.h"
#include <QList>

namespace diag {

// The node at `path` (a character device this user may not open) as the advice needs it;
// `groups` is the group file as read.
NodeRights readNodeRights(const QString &path, const QList<GroupEntry> &groups);

} // namespace diag
