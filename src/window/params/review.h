// Knowing what a write does: the changes view before it, and the controller's own word after
// it (a block read back that differs from what was sent), and the choice of blocks when a file
// or a backup would change the pages.
#pragma once
#include "core/link/frames.h"
#include "core/params/parameterset.h"
#include "window/app/messages.h"
#include <QObject>
#include <cstdint>
#include <optional>

class ControlIndex;
class ControllerSession;
class Notebook;
class QWidget;
struct AppEnv;

class WriteReview : public QObject
{
    Q_OBJECT
public:
    struct Collaborators {
        QWidget &window;                  // the changes view's parent
        const ControllerSession &session; // the controller's values and identity
        const ControlIndex &controls;     // the pages' values and captions
        const Notebook &notebook;         // the pages' captions
        const AppEnv &env;                // the changes view, the region of the settings
        UiText text;
    };
    WriteReview(const Collaborators &parts, bool reviewBeforeWrite, QObject *parent = nullptr);

    // Before a write of one block or all three: lists what will change against the
    // controller's values and asks. true when the write may go (confirmed, or nothing known
    // to compare with, or the review turned off). startValues: a page written holds the start
    // set's values, not this controller's: the heading says so first.
    bool confirmWrite(frames::BlockScope scope, bool startValues = false);
    // The controller holds other bytes than were sent: names each parameter.
    // What the controller holds against what was sent, under a heading (%1: the page).
    QString mismatchText(std::uint8_t block, const QByteArray &sent, const QByteArray &held,
                         const char *headingKey = "ui_verify_mismatch") const;
    // A file or backup would change the pages: shows the changes with a check box per block
    // and returns the blocks chosen (nothing when cancelled). Without a change, every block.
    // A check box per value too: the values the user unticked go into unticked. missing: how
    // many values the source lacks; controller: the identity the source names (a backup), for
    // the warning when another controller is connected.
    std::optional<QList<std::uint8_t>> chooseBlocks(const QString &source, const params::ParameterSet &incoming,
                                                    QList<int> *unticked = nullptr, int missing = 0,
                                                    const QString &controller = {});

    // The rows of a changes table between two sets, for the given blocks.
    QList<QStringList> rows(const params::ParameterSet &from, const params::ParameterSet &to, frames::BlockScope scope,
                            const params::ParameterSet *third = nullptr) const;

    // What each of those rows' changes does (changeeffects), in the same order.
    QStringList effects(const params::ParameterSet &from, const params::ParameterSet &to,
                        frames::BlockScope scope) const;

private:
    std::optional<params::ParameterSet> controllerSet(frames::BlockScope scope) const;
    Collaborators p_;
    bool reviewBeforeWrite_;
};
