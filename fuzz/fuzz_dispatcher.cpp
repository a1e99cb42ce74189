// The answer dispatcher of ControllerSession: connects, requests, chunks from the controller
// and a failing line, in any order. The session's protocol pauses take no time here, so every
// request really goes out (to a pseudo-terminal whose other end is read and dropped). After
// each step the session is held to the rules of what may be believed and sent, written here
// from the frame layout and the usual framings, not from the session's code:
//  - an identity is taken only while a connect request is owed (sent, not yet answered, the
//    line neither lost nor closed), only whole (a frame of the identity code whose length byte,
//    18 or more, says how long it is, or, where that byte is no length, its 18 bytes with text
//    in its text fields; every byte of it gathered since the request), and ends
//    in pending Idle with that frame's current as the limit; nothing else changes the limit;
//  - while nothing is awaited (pending Idle, no identity owed), a chunk changes nothing and
//    sends nothing;
//  - a write frame goes out only for a write the caller started (writeBlock, writeFlash, or a
//    write state set from outside) and has not left since: never after a page change (Idle), a
//    read, a Connect or a lost line, whatever answers come;
//  - blockReceived, writeAccepted and writeRefused only for the block awaited, at most one per
//    chunk; what is taken is a whole frame in the bytes gathered since the request went out:
//    the block's code, its length byte, its data, and after them a trailer that is the sum of
//    code, length and data or of length and data. A frame that ends with its data is taken only
//    once the controller has shown it frames no sums: the same bytes, ending with their data,
//    came in an earlier answer (one such answer shows nothing: its sum may be late or a bit of
//    it lost). Once that is shown, what follows the data is not looked at. An acknowledgement
//    is the block's code and the status. A write may also count when the block read back
//    holds exactly what was sent;
//  - no write frame goes out twice in one transfer;
//  - snapshot(block) changes only by a block taken or a write that counts; a lost line ends
//    in Idle; Idle never awaits a block.
// With checking off (bit 0 of byte 0), frames are taken by their fixed positions alone.
//
// Input: byte 0: bit 0 answers unchecked, bit 1 read back after writes, bit 2 the identity and
// blocks asked for once more before a write, bits 4..6 the blocks
// 0x52, 0x53, 0x54 the block source refuses. Then, in order:
//   0x00..0xF9  a chunk of that many bytes (the input's end cuts it short)
//   0xFA k      a chunk of 250 + k bytes
//   0xFB        Connect
//   0xFD a b    a request: a % 9 = 0..4 setPending(a % 9, pickBlock(b)) (a tab click),
//               5 readBlock, 6 writeBlock (of 0x52 + b % 3), 7 readFlash, 8 writeFlash
//   0xFE        the line goes away (the next port restart fails), or comes back
#include "core/link/frames.h"
#include "core/link/session.h"
#include <QCoreApplication>
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <unistd.h>
#include <vector>

namespace {

QString slavePath;
int masterFd = -1;
const QString GonePath = QStringLiteral("/dev/qrd-fuzz-no-such-port");

int lengthOf(std::uint8_t code)
{
    switch (code) {
    case 0x52: return 24;
    case 0x53: return 11;
    case 0x54: return 6;
    default: return 0;
    }
}

bool isBlock(std::uint8_t code) { return lengthOf(code) != 0; }

std::uint8_t pickBlock(std::uint8_t b) { return (b & 0x80) ? std::uint8_t(b & 0x7F) : std::uint8_t(0x52 + b % 3); }

// What the block source hands over: fixed bytes of the block's length.
QByteArray sourceBytes(std::uint8_t block)
{
    QByteArray d;
    for (int i = 0; i < lengthOf(block); ++i)
        d.append(char(block + 3 * i));
    return d;
}

std::uint8_t sum(const QByteArray &b, int from, int to)
{
    unsigned s = 0;
    for (int i = from; i <= to; ++i)
        s += std::uint8_t(b[i]);
    return std::uint8_t(s);
}

// The usual trailers of a data frame: 0 sum with code, 1 sum without code, 2 none.
enum Trailer {
    SumA = 0,
    SumB = 1,
    Nothing = 2
};

std::optional<int> dataTrailer(const QByteArray &acc, int p, int n)
{
    if (p + n + 2 >= acc.size())
        return std::nullopt;
    const std::uint8_t t = std::uint8_t(acc[p + n + 2]);
    if (t == sum(acc, p, p + n + 1))
        return SumA;
    if (t == sum(acc, p + 1, p + n + 1))
        return SumB;
    return std::nullopt;
}

// A data frame at p that ends with its data: code, length byte n, n data bytes, nothing more.
bool endsWithData(const QByteArray &acc, int p)
{
    const int n = lengthOf(std::uint8_t(acc[p]));
    return n > 0 && std::uint8_t(acc[p + 1]) == n && p + n + 2 == acc.size();
}

struct Event {
    enum Kind {
        Identity,
        Block,
        FlashDone,
        Accepted,
        Refused,
        SendFailed,
        TimedOut,
        Lost,
        Changed
    };
    Event(Kind k, std::uint8_t b = 0, QByteArray d = {}, int s = 0, bool c = false)
        : kind(k), block(b), data(std::move(d)), status(s), chained(c)
    {}
    Kind kind;
    std::uint8_t block;
    QByteArray data;
    int status;
    bool chained;
};

const char *kindName(Event::Kind k)
{
    static const char *names[] = {"identityReceived", "blockReceived", "readFlashFinished",
                                  "writeAccepted",    "writeRefused",  "sendFailed",
                                  "answerTimedOut",   "linkLost",      "controllerChanged"};
    return names[k];
}

const QByteArray *currentInput = nullptr;

[[noreturn]] void fail(const char *what, const QByteArray &chunk, const std::vector<Event> &events)
{
    std::fprintf(stderr, "%s\n--- chunk (hex): %s\n--- signals:", what, chunk.toHex().constData());
    for (const Event &e : events)
        std::fprintf(stderr, " %s(0x%02x)", kindName(e.kind), e.block);
    std::fprintf(stderr, "\n--- input (hex): %s\n", currentInput ? currentInput->toHex().constData() : "");
    std::abort();
}

void openPseudoTerminal()
{
    masterFd = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (masterFd < 0 || ::grantpt(masterFd) != 0 || ::unlockpt(masterFd) != 0 || !::ptsname(masterFd)) {
        std::perror("pseudo-terminal");
        std::abort();
    }
    slavePath = QString::fromLocal8Bit(::ptsname(masterFd));
    ::fcntl(masterFd, F_SETFL, ::fcntl(masterFd, F_GETFL) | O_NONBLOCK);
}

void drainMaster()
{
    char buf[4096];
    while (::read(masterFd, buf, sizeof buf) > 0) {
    }
}

bool isRead(PendingRequest p) { return p == PendingRequest::BlockRead || p == PendingRequest::FlashRead; }

bool isWrite(PendingRequest p) { return p == PendingRequest::BlockWrite || p == PendingRequest::FlashWrite; }

class Run
{
public:
    Run(std::uint8_t flags) : checking_(!(flags & 1))
    {
        const std::uint8_t refuse = (flags >> 4) & 7;
        session_.setProtocolPauses(false);
        session_.setCheckAnswers(checking_);
        session_.setVerifyAfterWrite(flags & 2);
        session_.setRecheckBeforeWrite(flags & 4);
        session_.setBlockSource([refuse](std::uint8_t block) -> std::optional<QByteArray> {
            if (!isBlock(block) || (refuse >> (block - 0x52)) & 1)
                return std::nullopt;
            return sourceBytes(block);
        });
        auto add = [this](Event e) { events_.push_back(std::move(e)); };
        using S = ControllerSession;
        QObject::connect(&session_, &S::identityReceived, [this, add](const ControllerIdentity &id) {
            if (owed_ <= 0)
                fail("an identity taken while no connect request was owed", chunk_, events_);
            --owed_;
            if (!wholeIdentity(id))
                fail("an identity taken from no whole identity frame", chunk_, events_);
            if (session_.maxCurrent() != id.maxCurrent)
                fail("an identity whose current is not the limit", chunk_, events_);
            writeAllowed_ = false; // an identity ends whatever was under way
            add({Event::Identity});
        });
        QObject::connect(&session_, &S::controllerChanged, [this, add](const ControllerIdentity &, std::uint8_t) {
            forgetFraming(); // another controller: what was shown of the first one is not its
            add({Event::Changed});
        });
        QObject::connect(&session_, &S::blockReceived, [add](std::uint8_t b, const QByteArray &d) {
            add({Event::Block, b, d});
        });
        QObject::connect(&session_, &S::readFlashFinished, [add] { add({Event::FlashDone}); });
        QObject::connect(&session_, &S::writeAccepted, [add](std::uint8_t b, bool chained) {
            add({Event::Accepted, b, {}, 0, chained});
        });
        QObject::connect(&session_, &S::writeRefused, [add](std::uint8_t b, int status) {
            add({Event::Refused, b, {}, status});
        });
        QObject::connect(&session_, &S::sendFailed, [add] { add({Event::SendFailed}); });
        QObject::connect(&session_, &S::answerTimedOut, [add](std::uint8_t b) { add({Event::TimedOut, b}); });
        QObject::connect(&session_, &S::linkLost, [this, add](const QString &) {
            owed_ = 0;
            writeAllowed_ = false;
            add({Event::Lost});
        });
        QObject::connect(&session_, &S::traffic, [this](bool sent, const QByteArray &bytes) {
            if (!sent)
                return;
            ++sends_;
            noteEndedWithData();
            acc_.clear();
            if (bytes == frames::buildConnectRequest())
                ++owed_;
            if (!bytes.isEmpty() && std::uint8_t(bytes[0]) == frames::WriteMark) {
                if (!writeAllowed_)
                    fail("a write frame went out that no write under way asked for", chunk_, events_);
                if (std::count(writes_.begin(), writes_.end(), bytes) > 0)
                    fail("a write frame went out twice in one transfer", chunk_, events_);
                writes_.push_back(bytes);
            }
        });
    }

    void connect()
    {
        try {
            session_.connectTo(lineUp_ ? slavePath : GonePath);
        } catch (const CommError &) {
            return; // nothing changes: what was owed before still is
        }
        owed_ = 0;
        writes_.clear();
        writeAllowed_ = false;
        forgetFraming();
        settle();
    }

    void toggleLine()
    {
        lineUp_ = !lineUp_;
        if (!lineUp_)
            session_.comm().CommName = GonePath; // the next restart fails: the line is lost
    }

    void request(std::uint8_t a, std::uint8_t b)
    {
        const int kind = a % 9;
        const std::uint8_t block = std::uint8_t(0x52 + b % 3);
        const bool starts = kind >= 5 && !session_.busy();
        if (starts)
            writes_.clear(); // a new transfer starts
        // What the caller asks for decides whether writing may go on.
        if (starts)
            writeAllowed_ = kind == 6 || kind == 8;
        if (kind < 5)
            writeAllowed_ = PendingRequest(kind) == PendingRequest::BlockWrite
                            || PendingRequest(kind) == PendingRequest::FlashWrite;
        events_.clear();
        chunk_.clear();
        switch (kind) {
        case 5: session_.readBlock(block); break;
        case 6: session_.writeBlock(block); break;
        case 7: session_.readFlash(); break;
        case 8: session_.writeFlash(); break;
        default: session_.setPending(PendingRequest(kind), pickBlock(b)); break;
        }
        settle();
        checkIdleAwaitsNothing();
    }

    void dispatch(const QByteArray &chunk)
    {
        const PendingRequest pending = session_.pending();
        const std::uint8_t awaited = session_.awaited();
        const std::array<std::optional<QByteArray>, 3> snapshot = snapshots();
        const int opened = session_.comm().openCount();
        const bool owed = owed_ > 0;
        const std::optional<ControllerIdentity> identity = session_.identity();
        events_.clear();
        chunk_ = chunk;
        acc_ += chunk;
        const QByteArray acc = acc_;
        const int sentBefore = sends_;
        const int limit = session_.maxCurrent();
        session_.dispatch(chunk);
        check(acc, pending, awaited, snapshot, owed, identity);
        const bool identified =
            std::any_of(events_.begin(), events_.end(), [](const Event &e) { return e.kind == Event::Identity; });
        if (session_.maxCurrent() != limit && !identified)
            fail("the limit changed without an identity", chunk, events_);
        if (pending == PendingRequest::Idle && !owed && !events_.empty())
            fail("nothing awaited: a chunk emitted a signal", chunk, events_);
        if (pending == PendingRequest::Idle && !owed
            && (session_.pending() != pending || snapshots() != snapshot || session_.comm().openCount() != opened))
            fail("nothing awaited: a chunk changed the session", chunk, events_);
        if (session_.comm().openCount() != opened) {
            noteEndedWithData();
            acc_.clear(); // the port restarted: what was not gathered is gone
        }
        settle();
        if (pending == PendingRequest::Idle && !owed && sends_ != sentBefore)
            fail("nothing awaited: a chunk made the session send", chunk, events_);
    }

private:
    // Lets the requests queued behind the (zero) pauses go out.
    void settle()
    {
        for (int i = 0; i < 20 && session_.sending(); ++i)
            QCoreApplication::processEvents();
        drainMaster();
    }

    std::array<std::optional<QByteArray>, 3> snapshots() const
    {
        std::array<std::optional<QByteArray>, 3> s;
        for (int i = 0; i < 3; ++i)
            s[i] = session_.snapshot(frames::Blocks[i]);
        return s;
    }

    void checkIdleAwaitsNothing()
    {
        if (session_.pending() == PendingRequest::Idle && session_.awaited() != 0)
            fail("pending Idle, yet a block is awaited", chunk_, events_);
    }

    // A data frame of `code` with exactly `data` in the gathered bytes that the rules admit.
    bool findData(const QByteArray &acc, std::uint8_t code, const QByteArray &data)
    {
        const int n = lengthOf(code);
        for (int p = 0; p + n + 2 <= acc.size(); ++p) {
            if (std::uint8_t(acc[p]) != code || acc.mid(p + 2, n) != data)
                continue;
            if (!checking_)
                return true;
            if (std::uint8_t(acc[p + 1]) != n)
                continue;
            if (dataTrailer(acc, p, n) || noSumShown_)
                return true;
            // Ending with its data: the same bytes must have ended an earlier answer.
            if (endsWithData(acc, p) && endedWithData_.contains(acc.mid(p))) {
                noSumShown_ = true;
                return true;
            }
        }
        return false;
    }

    // The answer gathered so far ends with a data frame's data: remembered once the next
    // request goes out or the port restarts, as an earlier answer.
    void noteEndedWithData()
    {
        for (int p = 0; p + 2 < acc_.size(); ++p)
            if (endsWithData(acc_, p))
                endedWithData_.push_back(acc_.mid(p));
    }

    void forgetFraming()
    {
        endedWithData_.clear();
        noSumShown_ = false;
    }

    // A whole identity frame with these fields in the bytes gathered since the request.
    bool wholeIdentity(const ControllerIdentity &id) const
    {
        for (int p = 0; p + 18 <= acc_.size(); ++p) {
            const int said = std::uint8_t(acc_[p + 1]);
            const bool saysLength = said >= 18 && said <= 64;
            const int length = saysLength ? said : 18;
            if (std::uint8_t(acc_[p]) != frames::IdentityCode || p + length > acc_.size())
                continue;
            const QByteArray f = acc_.mid(p, length);
            bool text = true;
            for (int i = 2; i < 16; ++i)
                text = text && std::uint8_t(f[i]) >= 0x20 && std::uint8_t(f[i]) <= 0x7e;
            if (!saysLength && !text)
                continue;
            if (QString::fromLatin1(f.mid(2, 4)) == id.manufacturer && QString::fromLatin1(f.mid(6, 4)) == id.model
                && std::uint8_t(f[16]) == id.voltageClass && std::uint8_t(f[17]) == id.maxCurrent)
                return true;
        }
        return false;
    }

    bool findAck(const QByteArray &acc, std::uint8_t code, int status) const
    {
        for (int p = 0; p + 2 <= acc.size(); ++p)
            if (std::uint8_t(acc[p]) == code && std::uint8_t(acc[p + 1]) == status)
                return true;
        return false;
    }

    void check(const QByteArray &acc, PendingRequest pending, std::uint8_t awaited,
               const std::array<std::optional<QByteArray>, 3> &before, bool owed,
               const std::optional<ControllerIdentity> &identity)
    {
        const QByteArray &chunk = chunk_;
        int reports = 0;
        bool lost = false, identified = false;
        std::array<std::optional<QByteArray>, 3> expected = before;
        std::array<bool, 3> written{};
        for (const Event &e : events_) {
            if (e.kind == Event::Lost)
                lost = true;
            if (e.kind == Event::Identity) {
                identified = true;
                if (!owed || !acc.contains(char(frames::IdentityCode)))
                    fail("an identity taken that was not owed, or from no identity", chunk, events_);
                if (session_.pending() != PendingRequest::Idle || session_.awaited() != 0)
                    fail("an identity did not end in pending Idle", chunk, events_);
            }
            if (e.kind == Event::Changed && (!identity || *identity == *session_.identity()))
                fail("controllerChanged without another controller", chunk, events_);
            if (e.kind == Event::FlashDone) {
                const bool lastRead = std::any_of(events_.begin(), events_.end(), [](const Event &x) {
                    return x.kind == Event::Block && x.block == 0x54;
                });
                if (pending != PendingRequest::FlashRead || !lastRead)
                    fail("readFlashFinished without the last block of a Read Flash", chunk, events_);
            }
            if (e.kind != Event::Block && e.kind != Event::Accepted && e.kind != Event::Refused)
                continue;
            ++reports;
            const int n = lengthOf(e.block);
            if (e.block != awaited || n == 0)
                fail("a block reported that was not awaited", chunk, events_);
            if (e.kind == Event::Block) {
                if (!isRead(pending))
                    fail("blockReceived while no read was pending", chunk, events_);
                if (e.data.size() != n || !findData(acc, e.block, e.data))
                    fail("blockReceived from no whole frame that this controller's framing admits", chunk, events_);
                expected[e.block - 0x52] = e.data;
                continue;
            }
            if (!isWrite(pending))
                fail("a write reported while no write was pending", chunk, events_);
            if (e.kind == Event::Refused) {
                if (e.status == n || !findAck(acc, e.block, e.status))
                    fail("writeRefused from no acknowledgement with that status that the framing admits", chunk,
                         events_);
                continue;
            }
            if (e.chained != (pending == PendingRequest::FlashWrite))
                fail("writeAccepted chained outside Write Flash, or not chained in it", chunk, events_);
            // Acknowledged with status n, or read back holding exactly what was sent.
            if (!findAck(acc, e.block, n) && !findData(acc, e.block, sourceBytes(e.block)))
                fail("writeAccepted from neither an acknowledgement nor a read-back of what was sent", chunk, events_);
            written[e.block - 0x52] = true;
        }
        if (reports > 1)
            fail("more than one block reported for one chunk", chunk, events_);
        if (identified && !session_.identity())
            fail("an identity reported but not kept", chunk, events_);
        for (int i = 0; i < 3; ++i) {
            const bool forgotten = identified && !session_.snapshot(frames::Blocks[i]); // another controller
            if (!written[i] && !forgotten && session_.snapshot(frames::Blocks[i]) != expected[i]) {
                // A read-back that does not hold what was sent becomes the snapshot too.
                const std::optional<QByteArray> now = session_.snapshot(frames::Blocks[i]);
                if (!(isWrite(pending) && now && findData(acc, frames::Blocks[i], *now)))
                    fail("a snapshot is not the data last taken for its block", chunk, events_);
            }
        }
        if (lost && session_.pending() != PendingRequest::Idle)
            fail("the line was lost, yet a request is still pending", chunk, events_);
        checkIdleAwaitsNothing();
    }

public:
    int sends_ = 0;

private:
    ControllerSession session_;
    std::vector<Event> events_;
    QByteArray chunk_;
    QByteArray acc_;
    std::vector<QByteArray> writes_;
    QList<QByteArray> endedWithData_; // data frames that ended an earlier answer, from there on
    bool noSumShown_ = false;         // the same frame ended two answers: this controller frames no sums
    bool writeAllowed_ = false;       // a write the caller started is under way
    bool checking_;
    bool lineUp_ = true;
    int owed_ = 0;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    static int argc = 1;
    static char name[] = "fuzz_dispatcher";
    static char *argv[] = {name, nullptr};
    new QCoreApplication(argc, argv); // lives as long as the process
    openPseudoTerminal();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    currentInput = &input;
    Run run(data[0]);
    size_t pos = 1;
    while (pos < size) {
        const std::uint8_t h = data[pos++];
        if (h == 0xFE) {
            run.toggleLine();
            continue;
        }
        if (h == 0xFB) {
            run.connect();
            continue;
        }
        if (h == 0xFD) {
            const std::uint8_t a = pos < size ? data[pos] : 0;
            const std::uint8_t b = pos + 1 < size ? data[pos + 1] : 0;
            pos += 2;
            run.request(a, b);
            continue;
        }
        if (h == 0xFC || h == 0xFF)
            continue;
        size_t len = h;
        if (h == 0xFA) {
            len = 250 + (pos < size ? data[pos] : 0);
            ++pos;
        }
        if (pos > size)
            break;
        len = std::min(len, size - pos);
        run.dispatch(QByteArray(reinterpret_cast<const char *>(data + pos), qsizetype(len)));
        pos += len;
    }
    currentInput = nullptr;
    return 0;
}
