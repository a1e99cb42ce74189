// The controller's parameters: key, place in its block, how it turns into its byte and back,
// its file default, and the checks before writing. A parameter is named by its block and key
// only; which control of a window shows it is the window's business.
#pragma once
#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <span>

namespace params {

enum class Kind {
    Number,     // edit field, value is its integer
    List,       // list, value is the selected position
    ListByText, // editable list read by its text (LBP, WD)
};

enum class Coding {
    Plain,            // the number itself
    WheelDiameter,    // half inches, 55 for "700C"
    SpeedMeterModel,  // bits 7 and 6 of the speed meter byte
    SpeedMeterSignal, // bits 5 to 0 of the speed meter byte
    Position,         // the list position
    AssistLevel,      // 255 = "By Display's Command", else level 0..9
    SpeedLimit,       // 255 = "By Display's Command", else 15..40 km/h
    SlowStart,        // position + 1
    WorkMode,         // 255 = "Undeterminated", else 10..80
};

struct Parameter {
    const char *key;
    std::uint8_t block; // block code 0x52, 0x53, 0x54
    int dataByte;
    Kind kind;
    Coding coding;
    int help;                   // help number Nr.1 .. Nr.23
    int listSize;               // entries of the list, 0 for number fields
    int fileDefault;            // value used when a parameter file lacks the key
    const char *name;           // how messages name it
    const char *unit = nullptr; // of a number, as the caption gives it
};

// All the controller's parameters, in the order of the parameter file.
inline constexpr int ParameterCount = 42;
extern const std::array<Parameter, ParameterCount> Parameters;

// The row for a parameter (an index into Parameters) in a table of rows with `block` and
// `key`; nullptr when the table has none.
template <typename Row> const Row *rowFor(std::span<const Row> rows, int parameter);

const char *sectionName(std::uint8_t block);
int pageIndex(std::uint8_t block); // 0 Basic, 1 Pedal Assist, 2 Throttle Handle

// What a control holds: the text of a field (or editable list) and the selected position.
struct FieldValue {
    QString text;
    int index = -1;
};

enum class EncodeError {
    None,
    NotANumber,
    OutOfByteRange,
    NoSelection
};

struct EncodedBlock {
    QByteArray data;
    EncodeError error = EncodeError::None;
    const Parameter *failed = nullptr;
    QString failedText;
    bool ok() const { return error == EncodeError::None; }
};

using FieldReader = std::function<FieldValue(const Parameter &)>;
using FieldWriter = std::function<void(const Parameter &, const FieldValue &)>;

// Page contents to block bytes; stops at the first parameter that cannot be encoded.
EncodedBlock encodeBlock(std::uint8_t block, const FieldReader &read);
// Block bytes (exactly the block's length) to page contents. A position outside its list is -1.
void decodeBlock(std::uint8_t block, const QByteArray &data, const FieldWriter &write);

// The text of entry index of a list parameter as the page's list shows it; empty for no
// entry. LBP's list follows the controller's voltage class and holds plain numbers.
QString listEntry(const Parameter &p, int index);

// Whether one value can be put into its byte, and why not.
EncodeError encodeError(const Parameter &p, const FieldValue &v);

// The message of an encoding failure, in the style of the range messages.
QString encodeErrorMessage(const EncodedBlock &encoded);

// Range checks run before a block leaves the program, in their order.
struct RangeCheck {
    const char *key;
    std::uint8_t block;
    qint64 min;
    qint64 max;
    bool maxIsControllerCurrent;
    const char *message;
};

std::span<const RangeCheck> basicChecks();
std::span<const RangeCheck> pedalAssistChecks();
std::span<const RangeCheck> throttleChecks();
std::span<const RangeCheck> flashChecks();

// The controller's verdict on a written block: message and focus for a refused byte.
struct AckEntry {
    const char *message;
    const char *focus; // the key, in the written block, of the parameter to correct
};
std::span<const AckEntry> ackTable(std::uint8_t block);

template <typename Row> const Row *rowFor(std::span<const Row> rows, int parameter)
{
    if (parameter < 0 || parameter >= int(Parameters.size()))
        return nullptr;
    const Parameter &p = Parameters[parameter];
    for (const Row &row : rows)
        if (row.block == p.block && std::strcmp(row.key, p.key) == 0)
            return &row;
    return nullptr;
}

} // namespace params
