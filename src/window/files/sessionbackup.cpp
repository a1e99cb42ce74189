// The session's backup of what the controller reported.
#include "window/files/sessionbackup.h"
#include "core/errors.h"
#include "core/files/backupstore.h"
#include "core/files/history.h"
#include "core/link/frames.h"
#include "core/link/session.h"
#include "window/app/appenv.h"
#include <QFile>
#include <algorithm>
#include <utility>

SessionBackup::SessionBackup(const ControllerSession &session, const AppEnv &env, Messages &messages, UiText text,
                             QObject *parent)
    : QObject(parent), session_(session), env_(env), messages_(messages), text_(std::move(text))
{
    pruning_.setMaxThreadCount(1);
}

void SessionBackup::startSession()
{
    done_ = {};
    set_ = {};
    file_.clear();
}

void SessionBackup::backUp(std::uint8_t block)
{
    bool &done = done_[block - frames::BasicCode];
    if (done)
        return;
    done = true;
    if (const auto data = session_.snapshot(block))
        set_.setBlock(block, *data);
    save(false);
}

void SessionBackup::beforeWrite()
{
    if (file_.isEmpty() && std::find(done_.begin(), done_.end(), true) != done_.end())
        save(true);
}

void SessionBackup::save(bool ownJob)
{
    const ControllerSession &session = session_;
    const QString folder = env_.places.backupDir;
    std::vector<std::uint8_t> known;
    for (std::uint8_t b : frames::Blocks)
        if (done_[b - frames::BasicCode])
            known.push_back(b);
    try {
        // No backup that equals this controller's newest: that one already holds these values.
        if (!ownJob && session.identity() && file_.isEmpty()
            && !history::sameAsNewest(folder, *session.identity(), set_, known).isEmpty()) {
            pruneSoon(folder);
            return;
        }
        // The first block makes the file, whole; the later ones replace it, whole again.
        if (file_.isEmpty()) {
            file_ = backupstore::create(folder, session.identity() ? session.identity()->model : QString(), env_.now(),
                                        set_.fileContent({}, known));
            if (session.identity()) {
                try {
                    history::stamp(file_, *session.identity(), QString());
                } catch (const InOutError &) {
                    // Without its controller's identity it is nobody's backup: it goes, and the
                    // next block tries again.
                    QFile::remove(std::exchange(file_, QString()));
                    throw;
                }
            }
        } else {
            set_.save(file_, known);
        }
    } catch (const InOutError &e) {
        messages_.show(MessageKind::Plain, text_("ui_backup_failed").arg(e.reason.isEmpty() ? errorText(e) : e.reason));
        return;
    } catch (const std::exception &e) {
        messages_.show(MessageKind::Plain, text_("ui_backup_failed").arg(errorText(e)));
        return;
    }
    pruneSoon(folder);
}

void SessionBackup::pruneSoon(const QString &folder)
{
    // One waiting is enough: it looks at the folder as it is when it runs.
    if (pruneQueued_.exchange(true))
        return;
    const QString keep = file_;
    pruning_.start([this, folder, keep] {
        pruneQueued_ = false;
        history::prune(folder, keep);
        backupstore::removeLeftovers(folder);
    });
}
