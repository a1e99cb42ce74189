/*
 * Judges the bytes gathered for an awaited answer and learns from them how the controller ends its
 * frames. While no rule is known, a fitting trailer sets one; afterwards answers are held to it. A
 * rule without a sum can still give way to a stricter one after two matching votes. The learned
 * rules and votes are shared by the data, acknowledgement and stray-frame checks, so they have to
 * be reset for each new connection.
 */
#include "core/link/framing.h"
#include "core/link/frames.h"

namespace framing {

namespace {
std::uint8_t at(const QByteArray &b, int i) { return std::uint8_t(b[i]); }

// The sum rule a data frame's byte n+2 fits, if any.
std::optional<DataRule> sumFitted(const QByteArray &b, int n)
{
    const std::uint8_t trailer = at(b, n + 2);
    // At most one rule can fit: the two sums differ by the block code, which is not 0 modulo 256,
    // so the order of the tests does not matter.
    if (trailer == frames::FrameChecksum(b, 0, n + 1))
        return DataRule::SumWithCode;
    if (trailer == frames::FrameChecksum(b, 1, n + 1))
        return DataRule::SumWithoutCode;
    return std::nullopt;
}

std::optional<AckRule> thirdFitted(const QByteArray &b)
{
    if (at(b, 2) == frames::FrameChecksum(b, 0, 1))
        return AckRule::SumOfBoth;
    if (at(b, 2) == at(b, 1))
        return AckRule::StatusAgain;
    return std::nullopt;
}

Match taken(int length, const char *learned = nullptr) { return {Verdict::Taken, length, "", learned}; }

Match damaged(const char *why) { return {Verdict::Damaged, 0, why, nullptr}; }

// Two trailers in a row that fit the same checkable rule make it the controller's.
template <typename Rule>
const char *vote(std::optional<Rule> fitted, std::optional<Rule> &votes, std::optional<Rule> &rule)
{
    // A trailer that fits nothing breaks the row, so two chance matches far apart do not change
    // the rule.
    if (!fitted) {
        votes.reset();
        return nullptr;
    }
    if (votes == fitted) {
        rule = fitted;
        votes.reset();
        return ruleText(*fitted);
    }
    // A first match, or one for the other rule, only starts a new count.
    votes = fitted;
    return nullptr;
}
} // namespace

const char *ruleText(DataRule rule)
{
    switch (rule) {
    case DataRule::SumWithCode: return "data frames end in the sum of code, length and data";
    case DataRule::SumWithoutCode: return "data frames end in the sum of length and data";
    case DataRule::NoSum: return "data frames end after the data";
    }
    return "";
}

const char *ruleText(AckRule rule)
{
    switch (rule) {
    case AckRule::TwoBytes: return "acknowledgements are code and status";
    case AckRule::SumOfBoth: return "acknowledgements end in the sum of code and status";
    case AckRule::StatusAgain: return "acknowledgements end in the status once more";
    }
    return "";
}

void AnswerFraming::reset()
{
    data_.reset();
    ack_.reset();
    dataVote_.reset();
    ackVote_.reset();
}

Match AnswerFraming::data(const QByteArray &b, std::uint8_t code, bool quiet)
{
    const int n = frames::blockLength(code);
    // No bytes at all count as damaged, not incomplete, so call this only once something has come.
    if (n == 0 || b.isEmpty() || at(b, 0) != code)
        return damaged("not the block asked for");
    if (b.size() < n + 2)
        return {};
    if (!checking_)
        return taken(n + 2);
    if (at(b, 1) != n)
        return damaged("wrong length byte");
    // The extra byte only votes and is not part of the taken length. For the throttle block, n =
    // 6: 8 bytes are taken and the ninth votes. After a second equal vote the next answer needs 9.
    if (data_ == DataRule::NoSum) {
        const char *learned = b.size() >= n + 3 ? vote(sumFitted(b, n), dataVote_, data_) : nullptr;
        return taken(n + 2, learned);
    }
    // With a sum rule known, a missing trailer stays incomplete even when the line is quiet.
    if (data_) {
        if (b.size() < n + 3)
            return {};
        return sumFitted(b, n) == data_ ? taken(n + 3) : damaged("wrong checksum");
    }
    // Not known yet: the first answer that fits one of the usual rules teaches it.
    if (b.size() >= n + 3) {
        if (const std::optional<DataRule> fitted = sumFitted(b, n)) {
            data_ = fitted;
            return taken(n + 3, ruleText(*fitted));
        }
        return damaged("fits no known framing");
    }
    if (!quiet)
        return {};
    // Leaves the rule unset; learnNoSum() is what settles it.
    return {Verdict::Unsure, n + 2, "", nullptr};
}

Match AnswerFraming::ack(const QByteArray &b, std::uint8_t code, bool quiet)
{
    if (frames::blockLength(code) == 0 || b.isEmpty() || at(b, 0) != code)
        return damaged("not the block written");
    if (b.size() < 2)
        return {};
    if (!checking_)
        return taken(2);
    if (ack_ == AckRule::TwoBytes) {
        const char *learned = b.size() >= 3 ? vote(thirdFitted(b), ackVote_, ack_) : nullptr;
        return taken(2, learned);
    }
    if (ack_) {
        if (b.size() < 3)
            return {};
        return thirdFitted(b) == ack_ ? taken(3) : damaged("wrong check byte");
    }
    if (b.size() >= 3) {
        if (const std::optional<AckRule> fitted = thirdFitted(b)) {
            ack_ = fitted;
            return taken(3, ruleText(*fitted));
        }
        return damaged("fits no known framing");
    }
    if (!quiet)
        return {};
    // Unlike a data frame, a single quiet two-byte acknowledgement settles the rule at once; the
    // vote above can still replace it.
    ack_ = AckRule::TwoBytes;
    return taken(2, ruleText(AckRule::TwoBytes));
}

int AnswerFraming::strayFrame(const QByteArray &b, std::uint8_t awaited) const
{
    if (b.isEmpty())
        return 0;
    const std::uint8_t code = at(b, 0);
    const int n = frames::blockLength(code);
    if (n == 0 || code == awaited || !checking_)
        return 0;
    // Set when either kind of frame could still be completed, but a whole frame found below wins
    // over it.
    bool incomplete = false;
    // A data frame of that block, whole and sound under the learned rule.
    if (data_) {
        const int length = dataLength(code);
        // A second byte other than n already rules out a data frame, so there is nothing to wait
        // for.
        if (b.size() < length)
            incomplete = b.size() < 2 || at(b, 1) == n;
        else if (at(b, 1) == n && (*data_ == DataRule::NoSum || sumFitted(b, n) == data_))
            return length;
    }
    // An acknowledgement of that block, when its rule can be checked.
    if (ack_ && *ack_ != AckRule::TwoBytes) {
        if (b.size() < 3)
            incomplete = true;
        else if (thirdFitted(b) == ack_)
            return 3;
    }
    return incomplete ? -1 : 0;
}

int AnswerFraming::dataLength(std::uint8_t code) const
{
    // For the pedal assist block, n = 11: 13 bytes without a sum or unchecked, otherwise 14, also
    // while no rule is known.
    return frames::blockLength(code) + (data_ == DataRule::NoSum || !checking_ ? 2 : 3);
}

int AnswerFraming::ackLength() const { return ack_ == AckRule::TwoBytes || !checking_ ? 2 : 3; }

} // namespace framing
