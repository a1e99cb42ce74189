// How this controller frames its answers. What every controller keeps is the first byte of an
// answer, the data bytes of a data frame and the status of an acknowledgement; what follows
// them is each controller's own. The usual ways are told apart here: a connection learns from
// its first answers which one its controller uses, and holds every later answer to it.
#pragma once
#include <QByteArray>
#include <cstdint>
#include <optional>

namespace framing {

// What follows the data of a data frame (code, length, n data bytes).
enum class DataRule {
    SumWithCode,    // the 8-bit sum of code, length and data
    SumWithoutCode, // the sum of length and data
    NoSum,          // nothing
};

// What follows the code and status of an acknowledgement.
enum class AckRule {
    TwoBytes,    // nothing
    SumOfBoth,   // the sum of code and status
    StatusAgain, // the status once more
};

const char *ruleText(DataRule rule);
const char *ruleText(AckRule rule);

// What the bytes gathered so far for an awaited answer are.
enum class Verdict {
    Incomplete, // too few yet: wait for more (the answer's time-out bounds the wait)
    Taken,      // a whole frame that checks out
    Damaged,    // no frame this controller sends
    // A data frame with nothing after its data and the line quiet, while no rule is known: a
    // controller without sums, or one whose sum is late. One such answer teaches nothing.
    Unsure,
};

struct Match {
    Verdict verdict = Verdict::Incomplete;
    int length = 0;                // the frame's bytes, when taken
    const char *why = "";          // when damaged, in the traffic log's words
    const char *learned = nullptr; // the rule this answer taught, when it taught one
};

class AnswerFraming
{
public:
    // Unchecked, answers are taken by their fixed positions alone, as soon as those have come.
    void setChecking(bool on) { checking_ = on; }
    bool checking() const { return checking_; }
    // A new connection: nothing is known of its controller.
    void reset();

    // The bytes gathered for an awaited data frame of `code` (they start with it) or an
    // acknowledgement of a write of `code`. `quiet`: the line has been silent after them, so
    // nothing more belongs to them.
    Match data(const QByteArray &bytes, std::uint8_t code, bool quiet);
    Match ack(const QByteArray &bytes, std::uint8_t code, bool quiet);

    // The length of a whole frame of another block than `awaited` at the start of `bytes`
    // that checks out under what has been learned (an answer repeated late); 0 when there is
    // none, -1 when one may still be coming in.
    int strayFrame(const QByteArray &bytes, std::uint8_t awaited) const;

    std::optional<DataRule> dataRule() const { return data_; }
    // Two answers alike have shown that this controller's data frames end after their data.
    void learnNoSum() { data_ = DataRule::NoSum; }
    std::optional<AckRule> ackRule() const { return ack_; }
    // Bytes of an answer as this controller frames it (the usual three while not known).
    int dataLength(std::uint8_t code) const;
    int ackLength() const;

private:
    bool checking_ = true;
    std::optional<DataRule> data_;
    std::optional<AckRule> ack_;
    // A trailer that fits a checkable rule where none was learned, seen in a row: two make the
    // stricter rule this controller's (its first answer came without its last byte).
    std::optional<DataRule> dataVote_;
    std::optional<AckRule> ackVote_;
};

} // namespace framing
