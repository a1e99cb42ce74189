// Runs a function in a child process as another user, for checks that root's rights would
// make pass anyway. Only root can change its user: callers skip when not root.
#pragma once
#include <QByteArray>
#include <functional>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

constexpr uid_t NobodyUid = 65534;
constexpr gid_t NogroupGid = 65534;

// The bytes the function returned, as the child wrote them; "" when the child failed.
inline QByteArray runAsUser(uid_t uid, gid_t gid, const std::vector<gid_t> &groups,
                            const std::function<QByteArray()> &fn)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        if (::setgroups(groups.size(), groups.data()) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
            ::_exit(2);
        const QByteArray out = fn();
        const bool written = ::write(fds[1], out.constData(), out.size()) == out.size();
        ::_exit(written ? 0 : 3);
    }
    ::close(fds[1]);
    QByteArray out;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, n);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? out : QByteArray();
}
