// The answer dispatcher of ControllerSession: a sequence of chunks from the controller,
// dispatched one after the other, with requests and a failing line in between. Each
// dispatch is checked against what an answer may do, written here from the frame layout:
//  - an identity chunk (0x51, at least 18 bytes) ends in pending Idle, nothing awaited;
//  - with pending Idle and no identity, nothing is emitted and nothing changes;
//  - blockReceived, writeAccepted and writeRefused only come for the block awaited when the
//    chunk came, from a chunk that starts with its code, and at most one of them per chunk;
//  - blockReceived only while reading, with exactly the block's length of data, the chunk's
//    bytes 2..n+1 (so a data frame shorter than n+2 is never taken), and snapshot(block)
//    is that data;
//  - writeAccepted and writeRefused only while writing, from the status byte: accepted at
//    status n, chained exactly in Write Flash; refused with the status, any but n (one above n
//    is a status no data byte stands for, a refusal all the same);
//  - snapshot(block) changes only by a block read or an accepted write of that block;
//  - when the line is lost, the session ends up Idle; Idle never awaits a block.
//
// The session talks to the slave of a pseudo-terminal opened once per process, so restarting
// the port really closes and opens it; whatever reaches the other end is read and dropped
// (the session sends from its timers only, and no event loop runs here).
//
// Input: byte 0: the pending request (byte % 5) and, in bits 4..6, the blocks 0x52, 0x53,
// 0x54 the block source refuses; byte 1: the awaited block (see pickBlock). Then, in order:
//   0x00..0xFB  a chunk of that many bytes (the input's end cuts it short)
//   0xFC k      a chunk of 252 + k bytes
//   0xFD a b    a request: a % 9 = 0..4 setPending(a % 9, pickBlock(b)), 5 readBlock,
//               6 writeBlock (of 0x52 + b % 3), 7 readFlash, 8 writeFlash
//   0xFE        the line goes away (the next port restart fails), or comes back (reopened)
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

bool isBlock(std::uint8_t code)
{
    return lengthOf(code) != 0;
}

bool isIdentity(const QByteArray &chunk)
{
    return chunk.size() >= 18 && std::uint8_t(chunk[0]) == 0x51;
}

std::uint8_t pickBlock(std::uint8_t b)
{
    return (b & 0x80) ? std::uint8_t(b & 0x7F) : std::uint8_t(0x52 + b % 3);
}

// What the block source hands over: fixed bytes of the block's length.
QByteArray sourceBytes(std::uint8_t block)
{
    QByteArray d;
    for (int i = 0; i < lengthOf(block); ++i)
        d.append(char(block + 3 * i));
    return d;
}

struct Event {
    enum Kind { Identity, Block, FlashDone, Accepted, Refused, SendFailed, TimedOut, Lost };
    Event(Kind k, std::uint8_t b = 0, QByteArray d = {}, int s = 0, bool c = false)
        : kind(k), block(b), data(std::move(d)), status(s), chained(c)
    {
    }
    Kind kind;
    std::uint8_t block;
    QByteArray data;
    int status;
    bool chained;
};

const char *kindName(Event::Kind k)
{
    static const char *names[] = {"identityReceived", "blockReceived", "readFlashFinished", "writeAccepted",
                                  "writeRefused",     "sendFailed",    "answerTimedOut",    "linkLost"};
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

struct Before {
    PendingRequest pending;
    std::uint8_t awaited;
    std::array<std::optional<QByteArray>, 3> snapshot;
    std::optional<ControllerIdentity> identity;
    int maxCurrent;
    int openCount;
    bool open;
    bool sending;
    bool retrying;
    LinkState linkState;
};

Before take(const ControllerSession &s)
{
    Before b{s.pending(), s.awaited(), {}, s.identity(), s.maxCurrent(), s.comm().openCount(), s.comm().isOpen(),
             s.sending(), s.retrying(), s.linkState()};
    for (int i = 0; i < 3; ++i)
        b.snapshot[i] = s.snapshot(frames::Blocks[i]);
    return b;
}

bool sameIdentity(const std::optional<ControllerIdentity> &a, const std::optional<ControllerIdentity> &b)
{
    if (a.has_value() != b.has_value())
        return false;
    return !a
           || (a->manufacturer == b->manufacturer && a->model == b->model && a->hardware == b->hardware
               && a->firmware == b->firmware && a->voltageClass == b->voltageClass && a->maxCurrent == b->maxCurrent);
}

bool isRead(PendingRequest p)
{
    return p == PendingRequest::BlockRead || p == PendingRequest::FlashRead;
}

bool isWrite(PendingRequest p)
{
    return p == PendingRequest::BlockWrite || p == PendingRequest::FlashWrite;
}

class Run
{
public:
    explicit Run(std::uint8_t refuseMask)
    {
        session_.setBlockSource([refuseMask](std::uint8_t block) -> std::optional<QByteArray> {
            if (!isBlock(block) || (refuseMask >> (block - 0x52)) & 1)
                return std::nullopt;
            return sourceBytes(block);
        });
        auto add = [this](Event e) { events_.push_back(std::move(e)); };
        using S = ControllerSession;
        QObject::connect(&session_, &S::identityReceived, [add](const ControllerIdentity &) { add({Event::Identity}); });
        QObject::connect(&session_, &S::blockReceived,
                         [add](std::uint8_t b, const QByteArray &d) { add({Event::Block, b, d}); });
        QObject::connect(&session_, &S::readFlashFinished, [add] { add({Event::FlashDone}); });
        QObject::connect(&session_, &S::writeAccepted,
                         [add](std::uint8_t b, bool chained) { add({Event::Accepted, b, {}, 0, chained}); });
        QObject::connect(&session_, &S::writeRefused,
                         [add](std::uint8_t b, int status) { add({Event::Refused, b, {}, status}); });
        QObject::connect(&session_, &S::sendFailed, [add] { add({Event::SendFailed}); });
        QObject::connect(&session_, &S::answerTimedOut, [add](std::uint8_t b) { add({Event::TimedOut, b}); });
        QObject::connect(&session_, &S::linkLost, [add](const QString &) { add({Event::Lost}); });
        session_.comm().CommName = slavePath;
        session_.comm().StartComm();
    }

    ControllerSession &session() { return session_; }

    void toggleLine()
    {
        lineUp_ = !lineUp_;
        session_.comm().CommName = lineUp_ ? slavePath : GonePath;
        if (lineUp_)
            session_.comm().StartComm(); // connecting again after a loss
    }

    void request(std::uint8_t a, std::uint8_t b)
    {
        const int kind = a % 9;
        const std::uint8_t block = std::uint8_t(0x52 + b % 3);
        switch (kind) {
        case 5: session_.readBlock(block); break;
        case 6: session_.writeBlock(block); break;
        case 7: session_.readFlash(); break;
        case 8: session_.writeFlash(); break;
        default: session_.setPending(PendingRequest(kind), pickBlock(b)); break;
        }
        events_.clear();
        checkIdleAwaitsNothing({});
    }

    void dispatch(const QByteArray &chunk)
    {
        const Before was = take(session_);
        events_.clear();
        session_.dispatch(chunk);
        drainMaster();
        check(chunk, was);
    }

private:
    void checkIdleAwaitsNothing(const QByteArray &chunk)
    {
        if (session_.pending() == PendingRequest::Idle && session_.awaited() != 0)
            fail("pending Idle, yet a block is awaited", chunk, events_);
    }

    void check(const QByteArray &chunk, const Before &was)
    {
        const std::uint8_t code = chunk.isEmpty() ? 0 : std::uint8_t(chunk[0]);
        const bool identity = isIdentity(chunk);

        if (was.pending == PendingRequest::Idle && !identity) {
            if (!events_.empty())
                fail("pending Idle: a chunk without an identity emitted a signal", chunk, events_);
            const Before now = take(session_);
            if (now.pending != was.pending || now.awaited != was.awaited || now.snapshot != was.snapshot
                || !sameIdentity(now.identity, was.identity) || now.maxCurrent != was.maxCurrent
                || now.openCount != was.openCount || now.open != was.open || now.sending != was.sending
                || now.retrying != was.retrying || now.linkState != was.linkState)
                fail("pending Idle: a chunk without an identity changed the session", chunk, events_);
        }

        if (identity) {
            if (session_.pending() != PendingRequest::Idle || session_.awaited() != 0)
                fail("an identity did not end in pending Idle", chunk, events_);
            int seen = 0;
            for (const Event &e : events_)
                seen += e.kind == Event::Identity;
            if (seen != 1)
                fail("an identity chunk did not report the identity once", chunk, events_);
            if (session_.maxCurrent() != std::uint8_t(chunk[17]))
                fail("the identity's current is not byte 17", chunk, events_);
        }

        int reports = 0;
        bool lost = false;
        // What each block's snapshot must be now: as before, or the data received for it;
        // after an accepted write, whatever was written (not followed here).
        std::array<std::optional<QByteArray>, 3> expected = was.snapshot;
        std::array<bool, 3> written{};
        for (const Event &e : events_) {
            if (e.kind == Event::Lost)
                lost = true;
            if (e.kind == Event::Identity && !identity)
                fail("identityReceived from a chunk that holds no identity", chunk, events_);
            if (e.kind == Event::FlashDone) {
                const bool lastRead = std::any_of(events_.begin(), events_.end(), [](const Event &x) {
                    return x.kind == Event::Block && x.block == 0x54;
                });
                if (was.pending != PendingRequest::FlashRead || !lastRead)
                    fail("readFlashFinished without the last block of a Read Flash", chunk, events_);
            }
            if (e.kind != Event::Block && e.kind != Event::Accepted && e.kind != Event::Refused)
                continue;
            ++reports;
            const int n = lengthOf(e.block);
            if (e.block != was.awaited || e.block != code || n == 0)
                fail("a block reported that was not awaited, or not the chunk's", chunk, events_);
            if (identity)
                fail("a block reported from an identity", chunk, events_);
            if (e.kind == Event::Block) {
                if (!isRead(was.pending))
                    fail("blockReceived while no read was pending", chunk, events_);
                if (chunk.size() < n + 2)
                    fail("a data frame shorter than n+2 was taken", chunk, events_);
                if (e.data.size() != n || e.data != chunk.mid(2, n))
                    fail("blockReceived data is not the chunk's bytes 2..n+1", chunk, events_);
                expected[e.block - 0x52] = e.data;
                continue;
            }
            if (!isWrite(was.pending))
                fail("a write reported while no write was pending", chunk, events_);
            if (chunk.size() < 2)
                fail("a write reported from a chunk without a status", chunk, events_);
            const int status = std::uint8_t(chunk[1]);
            if (e.kind == Event::Refused && (e.status != status || e.status == n))
                fail("writeRefused with a status that is not the chunk's, or n", chunk, events_);
            if (e.kind == Event::Accepted) {
                if (status != n)
                    fail("writeAccepted with a status other than n", chunk, events_);
                if (e.chained != (was.pending == PendingRequest::FlashWrite))
                    fail("writeAccepted chained outside Write Flash, or not chained in it", chunk, events_);
                written[e.block - 0x52] = true;
            }
        }
        if (reports > 1)
            fail("more than one block reported for one chunk", chunk, events_);
        for (int i = 0; i < 3; ++i) {
            if (!written[i] && session_.snapshot(frames::Blocks[i]) != expected[i])
                fail("a snapshot is not the data last received for its block", chunk, events_);
        }
        if (lost && session_.pending() != PendingRequest::Idle)
            fail("the line was lost, yet a request is still pending", chunk, events_);
        checkIdleAwaitsNothing(chunk);
    }

    ControllerSession session_;
    std::vector<Event> events_;
    bool lineUp_ = true;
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
    if (size < 2)
        return 0;
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    currentInput = &input;
    Run run(std::uint8_t((data[0] >> 4) & 7));
    run.session().setPending(PendingRequest(data[0] % 5), pickBlock(data[1]));
    size_t pos = 2;
    while (pos < size) {
        const std::uint8_t h = data[pos++];
        if (h == 0xFE) {
            run.toggleLine();
            continue;
        }
        if (h == 0xFD) {
            const std::uint8_t a = pos < size ? data[pos] : 0;
            const std::uint8_t b = pos + 1 < size ? data[pos + 1] : 0;
            pos += 2;
            run.request(a, b);
            continue;
        }
        size_t len = h;
        if (h == 0xFC) {
            len = 252 + (pos < size ? data[pos] : 0);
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
