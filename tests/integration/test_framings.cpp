// The window's main flows against controllers that frame their answers in each of the usual
// ways, and against the line faults a real line shows: what goes out on the line, and what
// the user is told. The line runs unpaced where its timing is not the subject.
#include "connected.h"
#include "core/link/frames.h"
#include "core/params/parameterset.h"

namespace {
void english(FormFixture &f)
{
    f.put("language.txt", "0\r\n");
    // The checks of each write's answers: each block is read back after it is written; answers
    // are taken at their last byte once the framing is known.
    f.put("settings.ini", QByteArray(FormFixture::SafetyQuestionsOff)
                              .replace("VerifyAfterWrite=0", "VerifyAfterWrite=1")
                              .replace("EndAtLastByte=0", "EndAtLastByte=1"));
}

QStringList hex(const QList<QByteArray> &frames)
{
    QStringList out;
    for (const QByteArray &f : frames)
        out << QString::fromLatin1(f.left(2).toHex());
    return out;
}

// The requests since `from`, each by its mark and block ("1152": read Basic, "1652": write it).
QStringList requestsSince(const Connected &c, int from) { return hex(c.controller->requests().mid(from)); }

bool waitForMessage(Connected &c, const QString &text)
{
    return QTest::qWaitFor([&] { return c.f.texts().contains(text); }, 10000) && c.waitIdle();
}
} // namespace

class TestFramings : public QObject
{
    Q_OBJECT
private slots:
    void everyFlowOverEveryFraming_data()
    {
        QTest::addColumn<int>("data");
        QTest::addColumn<int>("ack");
        QTest::addColumn<int>("identity");
        QTest::addColumn<int>("ignoreConnects");
        const char *dataNames[] = {"sum with code", "sum without code", "no sum"};
        const char *ackNames[] = {"2-byte ack", "ack with sum", "ack with status again"};
        int row = 0;
        for (int d = 0; d < 3; ++d)
            for (int a = 0; a < 3; ++a, ++row)
                QTest::addRow("%s, %s", dataNames[d], ackNames[a])
                    << d << a << 18 + (row % 3) * 3 << (row % 4 == 1 ? 2 : 0);
    }
    void everyFlowOverEveryFraming()
    {
        QFETCH(int, data);
        QFETCH(int, ack);
        QFETCH(int, identity);
        QFETCH(int, ignoreConnects);
        VirtualControllerOptions o;
        o.paced = false;
        o.dataSum = std::array{DataSum::WithCode, DataSum::WithoutCode, DataSum::None}[data];
        o.ackTail = std::array{AckTail::None, AckTail::Sum, AckTail::StatusAgain}[ack];
        o.identityLength = identity;
        o.ignoreConnects = ignoreConnects;
        Connected c(o, english);

        // Connect: the transfers are offered at the identity, however many requests went before.
        c.ui().BitBtn1->click();
        QVERIFY(QTest::qWaitFor([&] { return c.ui().Label7->text() == QLatin1String("Model:QR01"); }, 8000));
        QVERIFY(c.ui().BitBtn2->isEnabled());
        QVERIFY(!c.form().session().busy());

        int from = c.requests();
        c.ui().BitBtn2->click();
        QVERIFY(waitForMessage(c, "Read Flash successfully."));
        // A controller without sums shows it by giving the first block's bytes twice alike.
        QCOMPARE(requestsSince(c, from),
                 data == 2 ? (QStringList{"1152", "1152", "1153", "1154"}) : (QStringList{"1152", "1153", "1154"}));
        QCOMPARE(c.ui().Edit1->text(), QStringLiteral("17"));
        // The first data frames taught the framing: the two after them were taken at their last byte.
        QCOMPARE(c.form().session().answersAtLastByte(), 2);

        c.ui().Edit1->setText(QStringLiteral("20"));
        c.ui().Edit26->setText(QStringLiteral("5"));
        from = c.requests();
        c.ui().BitBtn3->click();
        QVERIFY(waitForMessage(c, "Write Flash successfully."));
        QCOMPARE(requestsSince(c, from), (QStringList{"1652", "1152", "1653", "1153", "1654", "1154"}));
        QCOMPARE(quint8(c.controller->block(0x52)[1]), quint8(20));
        QCOMPARE(quint8(c.controller->block(0x53)[8]), quint8(5));

        // A page's read and write.
        for (QPushButton *b : {c.ui().BitBtn5, c.ui().BitBtn6, c.ui().BitBtn8}) {
            from = c.requests();
            b->click();
            QVERIFY(QTest::qWaitFor([&] { return c.requests() > from && !c.form().session().busy(); }, 5000));
            QVERIFY(c.waitIdle());
            QCOMPARE(c.requests(), from + 1);
        }
        c.ui().Edit1->setText(QStringLiteral("21"));
        from = c.requests();
        c.ui().BitBtn4->click();
        QVERIFY(waitForMessage(c, "Basic Set successfully."));
        QCOMPARE(requestsSince(c, from), (QStringList{"1652", "1152"}));

        // Write Flash without the read-back: each frame once.
        c.form().session().setVerifyAfterWrite(false);
        c.ui().Edit1->setText(QStringLiteral("22"));
        c.f.messages.clear();
        from = c.requests();
        c.ui().BitBtn3->click();
        QVERIFY(waitForMessage(c, "Write Flash successfully."));
        QCOMPARE(requestsSince(c, from), (QStringList{"1652", "1653", "1654"}));
        QCOMPARE(quint8(c.controller->block(0x52)[1]), quint8(22));
        QCOMPARE(c.f.texts(), QStringList{"Write Flash successfully."});
    }

    // What each line fault does to Read Flash and Write Flash: nothing wrong is taken, and a
    // transfer that does not end well says so. `reads`: the requests of the Read Flash.
    void faultsNeverLetAValueThrough_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("readEnds"); // the Read Flash's message
        QTest::addColumn<QString>("basicLC");  // the page's LC afterwards
        QTest::newRow("every answer repeated 400 ms later") << "repeat"
                                                            << "Read Flash successfully."
                                                            << "17";
        QTest::newRow("an identity behind every answer") << "identity"
                                                         << "Read Flash successfully."
                                                         << "17";
        QTest::newRow("a pause of 150 ms in every answer") << "split"
                                                           << "Read Flash successfully."
                                                           << "17";
        QTest::newRow("LC raised after the sum was made") << "raise"
                                                          << "The controller's answers for Basic follow none"
                                                          << "10";
        QTest::newRow("two bytes behind every answer") << "junk"
                                                       << "Read Flash successfully."
                                                       << "17";
    }
    void faultsNeverLetAValueThrough()
    {
        QFETCH(QString, fault);
        QFETCH(QString, readEnds);
        QFETCH(QString, basicLC);
        VirtualControllerOptions o;
        o.paced = fault == QLatin1String("junk"); // bytes one by one: the frame's last byte comes before the junk
        Connected c(o, english);
        QVERIFY(c.connect());
        o.repeatAfterMs = fault == QLatin1String("repeat") ? 400 : 0;
        o.identityAfterAnswer = fault == QLatin1String("identity");
        o.splitPauseMs = fault == QLatin1String("split") ? 150 : 0;
        o.raiseAfterSum = fault == QLatin1String("raise") ? 1 : -1;
        o.junkAfter = fault == QLatin1String("junk") ? QByteArray::fromHex("a5a5") : QByteArray();
        c.controller->setOptions(o);
        c.ui().BitBtn2->click();
        QVERIFY(QTest::qWaitFor([&] { return !c.f.texts().isEmpty(); }, 10000));
        const int ended = c.requests();
        QVERIFY2(c.f.texts()[0].startsWith(readEnds), qPrintable(c.f.texts()[0]));
        // Damage is never answered with the advice to turn a check off.
        QVERIFY2(!c.f.texts()[0].contains(QLatin1String("CheckAnswers")), qPrintable(c.f.texts()[0]));
        QCOMPARE(c.ui().Edit1->text(), basicLC);
        // Whatever still comes (a repeat, an identity, the junk) changes nothing and sends nothing.
        QVERIFY(c.waitSettled());
        QCOMPARE(c.requests(), ended);
        QCOMPARE(c.f.texts().size(), 1);
        QCOMPARE(c.ui().Edit1->text(), basicLC);
        if (fault == QLatin1String("raise"))
            return;
        // A controller that sends more than its frames is read by the silence again, once an
        // answer was taken at its last byte and the rest came behind it. (On a busy machine the
        // bytes behind may come in the same read as the frame: the silence ends that answer
        // anyway, and nothing needs to be learned.)
        const QString log = c.form().parts().traffic().log().lines().join(QLatin1Char('\n'));
        const bool fellBack = log.contains("answers end with the silence again");
        if ((fault == QLatin1String("junk") || fault == QLatin1String("repeat"))
            && c.form().session().answersAtLastByte() > 0)
            QVERIFY2(fellBack, qPrintable(log));

        // Write Flash through the same fault: each frame once, each block read back.
        c.ui().Edit1->setText(QStringLiteral("20"));
        c.ui().Edit26->setText(QStringLiteral("5"));
        c.f.messages.clear();
        const int from = c.requests();
        c.ui().BitBtn3->click();
        QVERIFY(waitForMessage(c, "Write Flash successfully."));
        QCOMPARE(c.f.texts(), QStringList{"Write Flash successfully."});
        QStringList writes = requestsSince(c, from).filter(QStringLiteral("16"));
        QCOMPARE(writes, (QStringList{"1652", "1653", "1654"}));
        QCOMPARE(quint8(c.controller->block(0x52)[1]), quint8(20));
    }

    // Right before the first frame, the blocks to write are read once more: another bike on
    // the cable gets nothing, its values are backed up and become the controller's.
    void aWriteGoesOnlyToTheControllerReviewed_data()
    {
        QTest::addColumn<bool>("otherBike");
        QTest::addColumn<bool>("flash");
        QTest::newRow("the same controller, Write Flash") << false << true;
        QTest::newRow("another bike, Write Flash") << true << true;
        QTest::newRow("another bike, the Pedal Assist page") << true << false;
    }
    void aWriteGoesOnlyToTheControllerReviewed()
    {
        QFETCH(bool, otherBike);
        QFETCH(bool, flash);
        VirtualControllerOptions o;
        o.paced = false;
        Connected c(o, [](FormFixture &f) {
            english(f);
            f.put("settings.ini",
                  QByteArray(FormFixture::SafetyQuestionsOff).replace("RecheckBeforeWrite=0", "RecheckBeforeWrite=1"));
        });
        QVERIFY(c.connect());
        c.ui().BitBtn2->click();
        QVERIFY(waitForMessage(c, "Read Flash successfully."));
        const QByteArray other = QByteArray::fromHex("0201ff0a0513ff11040a28"); // another bike's Pedal Assist values
        if (otherBike)
            c.controller->setBlock(0x53, other);
        c.ui().Edit26->setText(QStringLiteral("5"));
        c.f.messages.clear();
        const int from = c.requests();
        (flash ? c.ui().BitBtn3 : c.ui().BitBtn7)->click();
        QVERIFY(QTest::qWaitFor([&] { return !c.f.texts().isEmpty(); }, 10000));
        QVERIFY(c.waitIdle());
        if (!otherBike) {
            QCOMPARE(c.f.texts(), QStringList{"Write Flash successfully."});
            QCOMPARE(requestsSince(c, from), (QStringList{"1151", "1152", "1153", "1154", "1652", "1653", "1654"}));
            QCOMPARE(quint8(c.controller->block(0x53)[8]), quint8(5));
            return;
        }
        QVERIFY2(c.f.texts()[0].startsWith("Nothing was written: the block \"Pedal Assist\", read once more right "
                                           "before writing, holds other values"),
                 qPrintable(c.f.texts()[0]));
        QCOMPARE(requestsSince(c, from), flash ? (QStringList{"1151", "1152", "1153"}) : (QStringList{"1151", "1153"}));
        QCOMPARE(c.controller->block(0x53).toHex(), other.toHex()); // nothing written
        QCOMPARE(c.form().session().snapshot(0x53)->toHex(), other.toHex());
        // The other bike's values are in a backup of their own.
        const QString backup = c.form().parts().backup().file();
        params::ParameterSet saved;
        saved.load(backup);
        QCOMPARE(saved.block(0x53).data.toHex(), other.toHex());
    }
};

QTEST_MAIN(TestFramings)
#include "test_framings.moc"
