// The program's window against the virtual controller on a thread of its own, as the window
// benchmarks run it: a portable folder of its own, the controller's port the only one, every
// message counted (none shown), every question answered with its first choice and every block
// of a write's review taken.
#pragma once
#include "ui_tform1.h"
#include "virtualcontroller/virtualcontroller.h"
#include "window/app/tform1.h"
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <cstdio>
#include <memory>

class BenchWindow
{
public:
    explicit BenchWindow(const VirtualControllerOptions &options = {})
        : controller(new VirtualController(options))
        , env(AppEnv::forProgram(places::Places::portable(dir.path(), dir.path() + "/backups")))
    {
        controller->moveToThread(&thread);
        thread.start();
        QMetaObject::invokeMethod(
            controller, [this] { controller->open(QString()); }, Qt::BlockingQueuedConnection);
        const QString port = controller->portPath();
        env.serialPorts = [port] { return QStringList{port}; };
        env.rightsCheck = [] { return SerialRights{true, {}, {}}; };
        env.bannerTimerRuns = false;
        env.message = [this](QWidget *, MessageKind, const QString &, const QString &) { ++messages; };
        env.ask = [](QWidget *, const QString &, const QStringList &) { return 0; };
        env.showChanges = [](QWidget *, const ChangesRequest &r) {
            return ChangesAnswer{0, QList<bool>(r.blockChoices.size(), true)};
        };
    }
    ~BenchWindow()
    {
        thread.quit();
        thread.wait();
        delete controller;
    }

    // Builds the window (after any change to env) and shows it.
    TForm1 &show()
    {
        form = std::make_unique<TForm1>(env);
        form->show();
        if (!QTest::qWaitForWindowExposed(form.get()))
            std::fprintf(stderr, "the window was not shown\n");
        return *form;
    }
    // Connect, until Read Flash can be clicked; says so on stderr when it cannot.
    bool connect()
    {
        form->ui()->BitBtn1->click();
        if (QTest::qWaitFor([&] { return form->ui()->BitBtn2->isEnabled(); }, 5000))
            return true;
        std::fprintf(stderr, "no connection\n");
        return false;
    }

    QThread thread;
    VirtualController *controller;
    QTemporaryDir dir;
    AppEnv env;
    int messages = 0;
    std::unique_ptr<TForm1> form;
};
