// The virtual controller on the command line: a pseudo-terminal that answers like the
// motor controller, so that the program can be used and tested without hardware.
#include "virtualcontroller/virtualcontroller.h"
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStandardPaths>
#include <QTextStream>
#include <csignal>

// Turns the command line into one VirtualControllerOptions, opens the controller's port with it
// and then leaves the work to the event loop. Each request and, if asked for, each answer is
// printed as a line that a test script can follow. Returns 1 when the port cannot be opened,
// otherwise the result of the event loop.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser cli;
    cli.setApplicationDescription("Virtual motor controller on a pseudo-terminal (1200 baud pacing).");
    cli.addHelpOption();
    // The link lives in the user's own runtime folder: nobody else can plant or replace it.
    const QString defaultLink = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + "/ttyQRD0";
    const QCommandLineOption link("link", "Symbolic link to create for the port.", "path", defaultLink);
    // Numeric options have their defaults as text, so value() gives something to convert even when
    // the option is left out, and the code below need not ask isSet(). Options without a value
    // name are plain switches, and for those isSet() is the whole answer.
    const QCommandLineOption cls("voltage-class", "Nominal voltage class byte (0..255).", "n", "2");
    const QCommandLineOption cur("max-current", "Maximum current in A.", "n", "25");
    const QCommandLineOption silent("silent", "Never answer.");
    const QCommandLineOption ignore("ignore-connects", "Leave the first n connect requests unanswered.", "n", "0");
    const QCommandLineOption split("split-pause", "Pause in ms in the middle of every answer.", "ms", "0");
    // No default here: left out, it gives an empty text and so no bytes.
    const QCommandLineOption junk("junk", "Hex bytes sent right behind every answer.", "hex");
    const QCommandLineOption refuse("refuse", "Answer writes of a block with a status, e.g. 53:3.", "code:status");
    const QCommandLineOption fast("no-pacing", "Send answers at once instead of at 1200 baud.");
    const QCommandLineOption answerAs("answer-as", "Answer requests for one block as another, e.g. 52:54.",
                                      "code:code");
    const QCommandLineOption vanish("vanish-after", "Close the line after n requests, as a pulled adapter.", "n", "0");
    const QCommandLineOption slowIdentity("identity-delay", "Take ms before every identity answer.", "ms", "0");
    const QCommandLineOption corrupt("corrupt", "Flip one bit in each of the next n block answers.", "n", "0");
    // The words are matched exactly further down, so a new rule has to be added both to this help
    // text and to the choice made there.
    const QCommandLineOption dataSum("data-sum",
                                     "What ends a data frame: with (the sum of code, length and data), without (the "
                                     "sum of length and data) or none.",
                                     "rule", "without");
    const QCommandLineOption ackTail(
        "ack", "What ends an acknowledgement: none (two bytes), sum (of code and status) or status (once more).",
        "rule", "status");
    const QCommandLineOption identityLength("identity-length", "Bytes of the identity answer (18 or more).", "n", "19");
    const QCommandLineOption identityByte1("identity-byte1",
                                           "What the identity's second byte holds (default: its length).", "n", "-1");
    const QCommandLineOption splitAt("split-at", "With --split-pause: the pause comes before byte n of every answer.",
                                     "n", "-1");
    const QCommandLineOption repeatAfter("repeat-after", "Send every block answer once more, ms after the request.",
                                         "ms", "0");
    const QCommandLineOption identityAfter("identity-after",
                                           "Send an identity nobody asked for right behind every block answer.");
    const QCommandLineOption raiseAfterSum(
        "raise-after-sum", "Raise data byte n of every data frame by one after its sum was made.", "n", "-1");
    const QCommandLineOption ackWithoutStore("ack-without-store",
                                             "Acknowledge writes of a block (e.g. 52) without keeping them.", "code");
    const QCommandLineOption storeOther("store-other", "Keep data byte n of a written block one higher, e.g. 52:1.",
                                        "code:n");
    const QCommandLineOption deaf("deaf", "Never read the line: what the program sends piles up in the driver.");
    const QCommandLineOption showAnswers("show-answers",
                                         "Print a line \"-> answer n\" when the last byte of an answer has gone out.");
    const QCommandLineOption silentAfter("silent-after", "Answer nothing after the first n requests.", "n", "0");
    const QCommandLineOption slowAnswer("answer-delay", "Take ms before every block answer.", "ms", "0");
    // An option that is missing from this list is unknown to the parser, and process() would end
    // the program when it is given.
    cli.addOptions({deaf,         link,        cls,           cur,           silent,          ignore,
                    split,        junk,        refuse,        fast,          answerAs,        vanish,
                    slowIdentity, corrupt,     dataSum,       ackTail,       identityLength,  identityByte1,
                    splitAt,      repeatAfter, identityAfter, raiseAfterSum, ackWithoutStore, storeOther,
                    showAnswers,  slowAnswer,  silentAfter});
    // Ends the program by itself after --help or on an option it does not know, so what follows
    // sees only accepted command lines.
    cli.process(app);

    VirtualControllerOptions o;
    // The option is a single byte, so only the low eight bits of the number are kept.
    o.voltageClass = std::uint8_t(cli.value(cls).toUInt());
    o.maxCurrent = std::uint8_t(cli.value(cur).toUInt());
    o.silent = cli.isSet(silent);
    o.ignoreConnects = cli.value(ignore).toInt();
    o.splitPauseMs = cli.value(split).toInt();
    // Two hex digits make one byte: "1113" becomes the two bytes 0x11 and 0x13.
    o.junkAfter = QByteArray::fromHex(cli.value(junk).toLatin1());
    // The switch turns pacing off, so the field holds its opposite and pacing is the normal case.
    o.paced = !cli.isSet(fast);
    // The option may be given several times, once for each block. The block code is read as hex
    // but the status as decimal: "53:3" stores status 3 for block 0x53. An entry that does not
    // split into exactly two parts is passed over without a message.
    for (const QString &r : cli.values(refuse)) {
        const QStringList parts = r.split(':');
        if (parts.size() == 2)
            o.refuse.insert(std::uint8_t(parts[0].toUInt(nullptr, 16)), std::uint8_t(parts[1].toUInt()));
    }
    // Here both sides are block codes and both are read as hex: with "52:54", a request for 0x52
    // is entered with 0x54 as its answer.
    for (const QString &r : cli.values(answerAs)) {
        const QStringList parts = r.split(':');
        if (parts.size() == 2)
            o.answerAs.insert(std::uint8_t(parts[0].toUInt(nullptr, 16)), std::uint8_t(parts[1].toUInt(nullptr, 16)));
    }
    o.vanishAfter = cli.value(vanish).toInt();
    o.identityDelayMs = cli.value(slowIdentity).toInt();
    o.answerDelayMs = cli.value(slowAnswer).toInt();
    o.silentAfter = cli.value(silentAfter).toInt();
    o.corruptAnswers = cli.value(corrupt).toInt();
    const QString sum = cli.value(dataSum), tail = cli.value(ackTail);
    // Only "with" and "none" are looked for; any other word, a mistyped one included, gives the
    // default rule WithoutCode.
    o.dataSum = sum == "with" ? DataSum::WithCode : sum == "none" ? DataSum::None : DataSum::WithoutCode;
    // The same way, all but "none" and "sum" ends up as StatusAgain.
    o.ackTail = tail == "none" ? AckTail::None : tail == "sum" ? AckTail::Sum : AckTail::StatusAgain;
    o.identityLength = cli.value(identityLength).toInt();
    // The default -1 lies outside the range of a byte, so it cannot be mistaken for a value to
    // send, and 0 remains a value one can ask for.
    o.identityByte1 = cli.value(identityByte1).toInt();
    o.splitAt = cli.value(splitAt).toInt();
    o.repeatAfterMs = cli.value(repeatAfter).toInt();
    o.identityAfterAnswer = cli.isSet(identityAfter);
    o.raiseAfterSum = cli.value(raiseAfterSum).toInt();
    // A bare block code in hex, with the option repeated for further blocks: "52" means 0x52.
    for (const QString &c : cli.values(ackWithoutStore))
        o.ackWithoutStore << std::uint8_t(c.toUInt(nullptr, 16));
    // The block is hex and the place of the data byte decimal: "52:10" means byte 10 of block
    // 0x52, not byte 16.
    for (const QString &r : cli.values(storeOther)) {
        const QStringList parts = r.split(':');
        if (parts.size() == 2)
            o.storeOther.insert(std::uint8_t(parts[0].toUInt(nullptr, 16)), parts[1].toInt());
    }

    o.deaf = cli.isSet(deaf);

    // The options go in through the constructor, so all of them have to be filled in before this
    // line.
    VirtualController controller(o);
    QString error;
    // The reason for a failure goes to stderr, so a script that reads the port's name from stdout
    // never takes it for one.
    if (!controller.open(cli.value(link), &error)) {
        QTextStream(stderr) << "virtualcontroller: " << error << "\n";
        return 1;
    }
    // std::signal takes a plain function pointer, so the lambda may capture nothing and reaches
    // the application through the static quit().
    std::signal(SIGINT, [](int) { QCoreApplication::quit(); });
    std::signal(SIGTERM, [](int) { QCoreApplication::quit(); });
    QTextStream out(stdout);
    out << "virtual controller on " << controller.portPath() << " (link " << cli.value(link) << ")\n";
    // Output to a pipe is held in a buffer, so without the flush a script that waits for this line
    // to learn the port would not see it in time. The lines below are flushed one by one for the
    // same reason.
    out.flush();
    // The lambda holds a reference to the stream, which is valid because out lives in main() until
    // the event loop has ended. A request of the bytes 0x11 and 0x52 would be printed as "<- 11
    // 52".
    QObject::connect(&controller, &VirtualController::requestReceived, [&](const QByteArray &r) {
        out << "<- " << r.toHex(' ') << "\n";
        out.flush();
    });
    // Connected only on request, so the normal output stays at one line for each request. Both
    // kinds of line go through the same stream and keep the order in which the signals came.
    if (cli.isSet(showAnswers))
        QObject::connect(&controller, &VirtualController::answerSent, [&](int n) {
            out << "-> answer " << n << "\n";
            out.flush();
        });
    return app.exec();
}
