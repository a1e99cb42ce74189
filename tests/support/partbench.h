// The designed controls with what most of the window's parts are handed, for a test that builds
// one part (or a few) without the view: the program's environment, whose questions are kept in
// `asked` ("text|button|button") and answered with `answer`; the message boxes, shown nowhere;
// the texts, each shown as "<key>" unless the test gives its own; a session; the control index,
// the notebook and the status bar.
#pragma once
#include "core/link/session.h"
#include "designed.h"
#include "window/app/appenv.h"
#include "window/app/messages.h"
#include "window/app/notebook.h"
#include "window/link/statusview.h"
#include "window/params/controlmap.h"
#include <QStringList>

struct PartBench : Designed {
    static QString keyText(const char *key) { return QStringLiteral("<%1>").arg(QLatin1String(key)); }

    explicit PartBench(UiText texts = keyText) : text(std::move(texts))
    {
        env.ask = [this](QWidget *, const QString &question, const QStringList &buttons) {
            asked << question + QLatin1Char('|') + buttons.join(QLatin1Char('|'));
            return answer;
        };
    }

    UiText text;
    AppEnv env;
    QStringList asked;
    int answer = -1;
    Messages messages{&window, [](QWidget *, MessageKind, const QString &, const QString &) {}};
    ControllerSession session;
    ControlIndex controls{window};
    Notebook notebook{ui.TabbedNotebook1};
    StatusView status{ui.StatusBar1};
};
