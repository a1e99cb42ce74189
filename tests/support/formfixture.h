// A main window for tests: its own program folder, its own ports, rights result, clock and
// dialogs, and the message boxes it showed.
// The folder's language pack is the tests' shared one, read in place: language/ is a link to
// it (QRD_TEST_PACK, laid by the build and afresh by ctest, which checks after the tests that
// none wrote into it). What a test changes in the pack, with put() or own(), it changes in a
// copy of that language's folder of its own.
#pragma once
#include "formcontrols.h"
#include "window/app/auxwindows.h"
#include "window/app/tform1.h"
#include "window/files/files.h"
#include "window/files/sessionbackup.h"
#include "window/lang/language.h"
#include "window/link/connection.h"
#include "window/link/statusview.h"
#include "window/link/traffic.h"
#include "window/params/controlmap.h"
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>
#include <optional>

// A menu caption as the user reads it: without the accelerator marker ("&Load" reads "Load").
inline QString shownCaption(const QString &text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        out += text[i];
    }
    return out;
}

struct ShownMessage {
    MessageKind kind;
    QString title;
    QString text;
};

class FormFixture
{
public:
    explicit FormFixture(bool withLanguagePack = true)
    {
        P = dir.path() + QLatin1Char('/');
        if (withLanguagePack) {
#ifdef Q_OS_WIN
            // QFile::link makes a shortcut there, not a link that paths go through.
            copyTree(QStringLiteral(QRD_TEST_PACK), P + QStringLiteral("language"));
#else
            QFile::link(QStringLiteral(QRD_TEST_PACK), P + QStringLiteral("language"));
#endif
        }
        QDir(P).mkdir(QStringLiteral("screenshots"));
        // The questions of the safety net are off: tests of the plain sequences need none.
        put(QStringLiteral("settings.ini"), SafetyQuestionsOff);
    }

    static constexpr const char *SafetyQuestionsOff =
        "[Safety]\r\nConfirmUnreadWrite=0\r\nConfirmDiscard=0\r\nReviewBeforeWrite=0\r\nVerifyAfterWrite="
        "0\r\nRecheckBeforeWrite=0\r\n[Line]\r\nEndAtLastByte=0\r\n";

    static void copyTree(const QString &from, const QString &to)
    {
        QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
        QString made;
        while (it.hasNext()) {
            const QString file = it.next();
            const QString target = to + file.mid(from.size());
            const QString folder = QFileInfo(target).absolutePath();
            if (folder != made && QDir().mkpath(folder))
                made = folder;
            copyFile(file, target);
        }
    }

    // A plain copy. Not QFile::copy: it flushes every file to the disk, which a folder thrown
    // away after the test does not need, and which took most of the time of building a window
    // when the fixture copied the whole pack.
    static bool copyFile(const QString &from, const QString &to)
    {
        QFile in(from);
        QFile out(to);
        if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        const QByteArray bytes = in.readAll();
        return out.write(bytes) == bytes.size();
    }

    // Makes the part of the language pack that a path under language/ lies in (a language's
    // folder, or a file at the top such as vers.txt) this window's own copy, so that the test
    // may change it; other paths are this window's own already.
    void own(const QString &relative)
    {
        const QString prefix = QStringLiteral("language/");
        if (!relative.startsWith(prefix))
            return;
        const QString pack = QStringLiteral(QRD_TEST_PACK "/");
        const QString root = P + prefix;
        if (QFileInfo(P + QStringLiteral("language")).isSymLink()) {
            // language/ becomes a folder of links to the pack's entries.
            QFile::remove(P + QStringLiteral("language"));
            QDir().mkpath(root);
            const QStringList entries = QDir(pack).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
            for (const QString &e : entries)
                QFile::link(pack + e, root + e);
        }
        const QString entry = relative.mid(prefix.size()).section(QLatin1Char('/'), 0, 0);
        if (entry.isEmpty() || !QFileInfo(root + entry).isSymLink())
            return;
        QFile::remove(root + entry);
        if (QFileInfo(pack + entry).isDir()) {
            QDir().mkpath(root + entry);
            copyTree(pack + entry, root + entry);
        } else {
            copyFile(pack + entry, root + entry);
        }
    }

    void put(const QString &relative, const QByteArray &bytes)
    {
        own(relative);
        QDir().mkpath(QFileInfo(P + relative).absolutePath());
        QFile f(P + relative);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
    }

    QByteArray read(const QString &relative) const { return readFile(P + relative); }
    static QByteArray readFile(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    AppEnv env()
    {
        AppEnv e;
        e.places = installed ? *installed : places::Places::portable(P, P + QStringLiteral("backups/"));
        e.serialPorts = [this] { return ports; };
        e.rightsCheck = [this] { return SerialRights{rights, QStringLiteral("dialout"), rightsAdvice}; };
        e.ask = [this](QWidget *, const QString &text, const QStringList &buttons) {
            questions.append(text);
            return answer ? answer(text, buttons) : -1;
        };
        e.chooseItem = [this](QWidget *, const QString &title, const QStringList &items, const QStringList &buttons) {
            choiceTitle = title;
            choices = items;
            choiceButtons = buttons;
            return chooseIndex;
        };
        e.showChanges = [this](QWidget *, const ChangesRequest &request) {
            changes.append(request);
            if (answerChanges)
                return answerChanges(request);
            // Unless a test says otherwise: the first button, every block chosen.
            return ChangesAnswer{0, QList<bool>(request.blockChoices.size(), true)};
        };
        e.tickChecklist = [this](QWidget *, const QString &title, const QString &, const QStringList &items,
                                 const QStringList &) {
            checklistAsked.append(title);
            checklistItems = items;
            return checklistTicks;
        };
        e.now = [this] { return now; };
        e.message = [this](QWidget *, MessageKind kind, const QString &title, const QString &text) {
            messages.append({kind, title, text});
            if (onMessage)
                onMessage(messages.back());
        };
        e.openFileName = [this](QWidget *, const QString &directory) {
            openDialogDirectory = directory;
            return openFile;
        };
        e.saveFileName = [this](QWidget *) { return saveFile; };
        e.savePdfName = [this](QWidget *, const QString &suggested) {
            suggestedPdf = suggested;
            return saveFile;
        };
        e.saveBundleName = [this](QWidget *, const QString &suggested) {
            suggestedBundle = suggested;
            return saveFile;
        };
        // The printer prints into a PDF file, or the dialog is cancelled when no file is set.
        e.choosePrinter = [this](QWidget *, QPrinter &printer) {
            if (printFile.isEmpty())
                return false;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(printFile);
            return true;
        };
        e.openUrl = [this](const QUrl &url) {
            opened.append(url);
            return true;
        };
        e.bannerTimerRuns = bannerTimerRuns;
        if (screenArea)
            e.screenArea = [area = *screenArea] { return area; };
        return e;
    }

    // The window as the program builds it, not yet shown.
    TForm1 &create()
    {
        controls.reset();
        form = std::make_unique<TForm1>(env());
        return *form;
    }

    // Created and shown: the start-up sequence has run.
    TForm1 &start()
    {
        create();
        form->show();
        if (!QTest::qWaitForWindowExposed(form.get()))
            qWarning("window not exposed");
        return *form;
    }

    // The designed controls by name; the window's own, made once it exists.
    FormControls &ui()
    {
        if (!controls)
            controls = std::make_unique<FormControls>(*form);
        return *controls;
    }

    // A help text file loaded as "Load transl. file" loads it, so that what ends its editing
    // can be seen; the help area and the working folder stay as they were.
    void loadTranslation()
    {
        const QString memo = ui().Memo1->toPlainText();
        const QString folder = QDir::currentPath();
        const QString chosen = openFile;
        openFile = P + QStringLiteral("language/eng/faq_nr1.txt");
        form->Button6Click();
        openFile = chosen;
        QDir::setCurrent(folder);
        ui().Memo1->setPlainText(memo);
    }

    QStringList texts() const
    {
        QStringList out;
        for (const ShownMessage &m : messages)
            out << m.text;
        return out;
    }

    QTemporaryDir dir;
    QString P;
    QStringList ports;
    bool rights = true;
    diag::Finding rightsAdvice; // what the rights test says helps, when no group does
    // Off: no test depends on finishing its start within the timer's four seconds.
    bool bannerTimerRuns = false;
    std::optional<QRect> screenArea; // the screen the window must fit into at start; none: not checked
    QDateTime now{QDate(2015, 3, 5), QTime(14, 7, 9)};
    QString openFile;
    QString openDialogDirectory;
    QString saveFile;
    QString suggestedPdf;
    QString suggestedBundle; // the path the support bundle's dialog started at
    QString printFile;
    QList<QUrl> opened;
    QList<ShownMessage> messages;
    // Set: the window runs as an installed program with these places instead of from P.
    std::optional<places::Places> installed;
    // Questions asked, and how the user answers them (index of the button; -1 closes).
    QStringList questions;
    std::function<int(const QString &text, const QStringList &buttons)> answer;
    // The text above, and the items offered by, the last choice, and the one the user picks (-1 cancels).
    QString choiceTitle;
    QStringList choices;
    QStringList choiceButtons;
    int chooseIndex = -1;
    std::function<void(const ShownMessage &)> onMessage;
    // Every changes view shown, and how the user answers it.
    QList<ChangesRequest> changes;
    std::function<ChangesAnswer(const ChangesRequest &)> answerChanges;
    // The job sheet's checklist: the headings asked, the items of the last, and what is ticked
    // (nothing: cancelled).
    QStringList checklistAsked;
    QStringList checklistItems;
    std::optional<QList<bool>> checklistTicks = QList<bool>{};
    std::unique_ptr<TForm1> form;
    std::unique_ptr<FormControls> controls;
};
