// What to tell a user who may not open a serial device node: the one advice the window's
// Connect and its start, qrdctl and the connection check all give. Joining a group is advised
// only when that group may read and write the node and gives nothing beyond it; otherwise the
// advice is an access list for the user (and the program's udev rule, for good).
#pragma once
#include "core/diag/doctor.h"

namespace diag {

// A device node, as the advice needs it.
struct NodeRights {
    QString path;
    QString owner, group, mode; // "root", "dialout", "crw-rw----"
    uint gid = 0;
    uint permissions = 0;    // the mode's permission bits (0660)
    bool inSession = false;  // the node's group is among this login's groups
    bool inDatabase = false; // the group file lists the user in the node's group
    QString user;            // this user's name
};

// A group whose members may do far more than use a serial port (root's, the consoles',
// the disks', the administrators'...): joining it is never advice.
bool privilegedGroup(uint gid, const QString &name);

// Whether joining the group would let its members read and write a node of these
// permissions, and give them nothing beyond.
bool groupHelps(uint gid, const QString &name, uint permissions);

// The finding for a node this user may not open: "not-in-group" (join the group),
// "group-not-in-session" (log in again) or "denied" (an access list for the user).
Finding rightsFinding(const NodeRights &node);

} // namespace diag
