// One advice for a port this user may not open, wherever it is given: the window's Connect and
// its start, qrdctl info (text and JSON) and the connection check. A real pseudo-terminal of the
// virtual controller is given an owner, a group and a mode, and everything is asked as the
// ordinary user nobody, since root may open anything.
#include "asuser.h"
#include "controllerthread.h"
#include "core/diag/doctor.h"
#include "core/link/comm.h"
#include "formfixture.h"
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Outcome of one run of the tool. A status of -1 means that no exit code was obtained, so it can't
// be mistaken for a real code such as the 3 expected below.
struct Asked {
    int status = -1;
    QByteArray out, err;
};

// qrdctl as nobody, with a home folder of its own.
Asked qrdctlAsNobody(const QString &home, const QStringList &args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The inherited environment still describes the calling user, root, whose folders nobody may
    // not write to. XDG_DATA_HOME is set as well because an inherited value would take precedence
    // over HOME.
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    env.insert(QStringLiteral("USER"), QStringLiteral("nobody"));
    p.setProcessEnvironment(env);
    // Runs in the child between fork and exec, so the test process itself stays root. The order
    // matters: once setuid has given up root, the process may no longer change its groups. If a
    // step fails the child leaves with 99 instead of running the tool as root, where the port
    // would simply open.
    p.setChildProcessModifier([] {
        if (::setgroups(0, nullptr) != 0 || ::setgid(NogroupGid) != 0 || ::setuid(NobodyUid) != 0)
            ::_exit(99);
    });
    p.start(QStringLiteral(QRDCTL_PATH), args);
    Asked a;
    // After 60 seconds the default result goes back, status -1 with empty output, and the
    // destructor of QProcess kills the child.
    if (!p.waitForFinished(60000))
        return a;
    // exitCode() means something only after a normal exit, so a crash is reported as -1 too.
    a.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    a.out = p.readAllStandardOutput();
    a.err = p.readAllStandardError();
    return a;
}

// What the connection check and TComm say of the port, as nobody: "code|fix args".
QByteArray seenAsNobody(const QString &port)
{
    // The result has to travel as plain bytes, so both findings are flattened into two lines. For
    // a root-only port the second reads "denied|PORT<tab>root<tab>root<tab>crw-------|sudo setfacl
    // -m u:nobody:rw PORT|root": code, arguments joined by tabs, fix, group. The test splits this
    // line again later, so separators and field order must stay in step with it.
    return runAsUser(NobodyUid, NogroupGid, {}, [&] {
        const diag::Report r = diag::diagnose(port);
        QByteArray out = r.conclusion().code.toUtf8() + '|' + r.conclusion().fixArgs.join(' ').toUtf8() + '\n';
        TComm comm;
        comm.CommName = port;
        try {
            comm.StartComm();
            out += "opened";
        } catch (const CommError &e) {
            out += e.advice.code.toUtf8() + '|' + e.advice.args.join('\t').toUtf8() + '|'
                   + e.advice.fixArgs.join(' ').toUtf8() + '|' + e.group.toUtf8();
        }
        return out;
    });
}

// Callers must test for gid_t(-1) before using the result: chown takes that value as "leave the
// group as it is" and would succeed without changing anything.
gid_t groupNamed(const char *name)
{
    const struct group *g = ::getgrnam(name);
    return g ? g->gr_gid : gid_t(-1);
}

// Takes port, group and mode text in that order; %1 stands in two places and both are filled. The
// window's wording is derived from this text by replacing ". Give", so that piece must stay in it.
const QString Acl =
    QStringLiteral("You may not open %1 (owner root, group %2, %3). Give yourself access with the command: sudo "
                   "setfacl -m u:nobody:rw %1 - it lasts until the adapter is plugged in again; the program's "
                   "udev rule (60-qrdcontroller.rules) gives it for good.");
} // namespace

// The first test asks about a real device and needs root to prepare it; the second hands a ready
// finding to the form and needs no special rights.
class TestRightsAdvice : public QObject
{
    Q_OBJECT
private slots:
    void onePortOneAdvice_data()
    {
        QTest::addColumn<QByteArray>("group"); // the port's group, by name
        // Must agree with modeText, which is compared literally: 0620 is read and write for the
        // owner, write for the group, nothing for others, hence "crw--w----".
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("modeText");
        QTest::addColumn<bool>("joinHelps"); // joining the group is the advice
        QTest::newRow("root's alone") << QByteArray("root") << 0600 << "crw-------" << false;
        QTest::newRow("root's group may read and write") << QByteArray("root") << 0660 << "crw-rw----" << false;
        QTest::newRow("the consoles' group") << QByteArray("tty") << 0620 << "crw--w----" << false;
        QTest::newRow("the disks' group") << QByteArray("disk") << 0660 << "crw-rw----" << false;
        QTest::newRow("the password file's group") << QByteArray("shadow") << 0660 << "crw-rw----" << false;
        QTest::newRow("the administrators' group") << QByteArray("sudo") << 0660 << "crw-rw----" << false;
        QTest::newRow("the logs' group") << QByteArray("adm") << 0660 << "crw-rw----" << false;
        // Same group as in the last row but with no group bits, so joining dialout would not open
        // the port. Only 0660 gives that group both reading and writing.
        QTest::newRow("the serial group, only its owner may open it")
            << QByteArray("dialout") << 0600 << "crw-------" << false;
        QTest::newRow("the serial group may only read") << QByteArray("dialout") << 0640 << "crw-r-----" << false;
        QTest::newRow("the serial group may read and write") << QByteArray("dialout") << 0660 << "crw-rw----" << true;
    }
    void onePortOneAdvice()
    {
        QFETCH(QByteArray, group);
        QFETCH(int, mode);
        QFETCH(QString, modeText);
        QFETCH(bool, joinHelps);
        if (::geteuid() != 0)
            QSKIP("needs root to give the port away and to run as another user");
        const gid_t gid = groupNamed(group.constData());
        // Group names differ between systems, so a missing one skips the row rather than failing
        // it.
        if (gid == gid_t(-1))
            QSKIP("this system has no such group");
        ControllerThread controller(unpaced());
        QVERIFY(controller.ok);
        const QByteArray node = QFile::encodeName(controller.path);
        QVERIFY(::chown(node.constData(), 0, gid) == 0);
        // Each mode in the table ends in 0. Nobody is neither the owner nor, with its groups
        // dropped, a member, so that last digit decides and the port is refused.
        QVERIFY(::chmod(node.constData(), mode_t(mode)) == 0);
        const QString port = controller.path;
        const QString g = QString::fromLatin1(group);

        // The check and the line's refusal: one finding.
        const QByteArray seen = seenAsNobody(port);
        const QByteArray setfacl = "sudo setfacl -m u:nobody:rw " + node;
        const QByteArray usermod = "sudo usermod -aG " + group + " $USER";
        if (joinHelps)
            QCOMPARE(seen,
                     "not-in-group|" + usermod + "\nnot-in-group|" + node + '\t' + group + '|' + usermod + '|' + group);
        else
            QCOMPARE(seen, "denied|" + setfacl + "\ndenied|" + node + "\troot\t" + group + '\t' + modeText.toUtf8()
                               + '|' + setfacl + '|' + group);

        // qrdctl info, as text and as JSON: the port cannot be opened (3), and why.
        QTemporaryDir home;
        // QTemporaryDir makes the folder for its creator alone, here root; without the change of
        // owner nobody could not even enter it.
        QVERIFY(::chown(QFile::encodeName(home.path()).constData(), NobodyUid, NogroupGid) == 0);
        const QString said =
            joinHelps
                ? QStringLiteral("%1: permission denied; the port belongs to the group \"%2\": sudo usermod -aG %2 "
                                 "$USER, then log out and in")
                      .arg(port, g)
                : Acl.arg(port, g, modeText);
        const Asked text = qrdctlAsNobody(home.path(), {QStringLiteral("info"), QStringLiteral("-p"), port});
        QCOMPARE(text.status, 3);
        QCOMPARE(QString::fromUtf8(text.err).trimmed(), QStringLiteral("qrdctl: ") + said);
        const Asked json =
            qrdctlAsNobody(home.path(), {QStringLiteral("info"), QStringLiteral("-p"), port, QStringLiteral("--json")});
        QCOMPARE(json.status, 3);
        // With --json the reason is read from standard output, while the text form above gives it
        // on standard error behind the "qrdctl: " prefix.
        QCOMPARE(QJsonDocument::fromJson(json.out).object().value("error").toString(), said);
        // The check from the shell names the same command.
        const Asked doctor = qrdctlAsNobody(home.path(), {QStringLiteral("doctor"), QStringLiteral("-p"), port});
        QCOMPARE(doctor.status, 3);
        QVERIFY2(doctor.out.contains(joinHelps ? usermod : setfacl), doctor.out.constData());
        for (const Asked &a : {text, json, doctor})
            if (!joinHelps)
                QVERIFY2(!(a.out + a.err).contains("usermod"), (a.out + a.err).constData());

        // Connect in the window says what the check says, in the user's language.
        QStringList args = QString::fromUtf8(seen.split('\n').value(1)).split('|');
        CommError refused("Error opening serial port", CommError::Reason::Denied, port, g, {});
        // Rebuilds the error caught as nobody from the second line of seen: args[0] is the code,
        // args[1] the tab-joined arguments, args[2] the fix. The indexes exist because the
        // comparison above has already ended the test if seen had another form.
        refused.advice = diag::Finding{args[0], true, args[1].split('\t'), {args[2]}};
        FormFixture f;
        f.put("language.txt", "0\r\n");
        f.start().Timer2.stop();
        const QString connect = f.form->parts().connection().failureText(refused);
        if (joinHelps)
            QCOMPARE(connect,
                     QStringLiteral(
                         "You may not open %1: it belongs to the group \"%2\". Add yourself to that group with the "
                         "command: sudo usermod -aG %2 $USER - then log out and log in again.")
                         .arg(port, g));
        else
            QCOMPARE(
                connect,
                Acl.arg(port, g, modeText).replace(QStringLiteral(". Give"), QStringLiteral(". What to do: Give")));
    }

    // No group helps with the adapter that is plugged in: the start says what Connect says,
    // in the chosen language, and hides Connect as ever.
    void theStartGivesTheSameAdvice_data()
    {
        QTest::addColumn<QString>("language"); // language.txt
        QTest::addColumn<QString>("expected");
        QTest::newRow("English")
            << "0" << Acl.arg("/dev/ttyUSB0", "root", "crw-------").replace(". Give", ". What to do: Give");
        QTest::newRow("German") << "1"
                                << QStringLiteral(
                                       "Du darfst /dev/ttyUSB0 nicht öffnen (Besitzer root, Gruppe root, crw-------). "
                                       "Was zu tun ist: Verschaffe dir mit diesem Befehl Zugriff: sudo setfacl -m "
                                       "u:nobody:rw /dev/ttyUSB0 - er gilt, "
                                       "bis der Adapter wieder eingesteckt wird; die udev-Regel des Programms "
                                       "(60-qrdcontroller.rules) erteilt ihn dauerhaft.");
    }
    void theStartGivesTheSameAdvice()
    {
        QFETCH(QString, language);
        QFETCH(QString, expected);
        FormFixture f;
        f.put("language.txt", language.toLatin1() + "\r\n");
        f.rights = false;
        // The arguments stand in the order port, owner, group, mode, the same as in the denied
        // line of the first test.
        f.rightsAdvice = diag::Finding{QStringLiteral("denied"),
                                       true,
                                       {"/dev/ttyUSB0", "root", "root", "crw-------"},
                                       {"sudo setfacl -m u:nobody:rw /dev/ttyUSB0"}};
        f.start().Timer2.stop();
        // Checked before messages[0] is read; a failed comparison leaves the test here.
        QCOMPARE(f.messages.size(), 1);
        QCOMPARE(f.messages[0].text, expected);
        QVERIFY(!f.messages[0].text.contains(QLatin1String("usermod")));
        // isHidden() asks whether the button itself was hidden; !isVisible() would also hold
        // merely because its window is not shown.
        QVERIFY(f.ui().BitBtn1->isHidden());
    }
};

QTEST_MAIN(TestRightsAdvice)
#include "test_rightsadvice.moc"
