// What the connection checks of every system share: the texts of the findings they all make,
// the filling of those texts, the serial chips the program knows, and the JSON of findings and
// USB devices. Each system's check adds the findings only it makes.
#pragma once
#include "core/diag/doctor.h"
#include <QJsonArray>
#include <QJsonObject>
#include <functional>
#include <span>

namespace diag {

// The texts of a finding, in English: the conclusion, then what to do (none: nothing to do).
struct FindingText {
    const char *code;
    const char *text;
    const char *fix;
};

// The texts of the findings only this system's check makes; its check defines them.
std::span<const FindingText> systemFindingTexts();

// The placeholders %1..%9 of `text` filled in one pass, so that a value cannot bring in another.
QString filled(const QString &text, const QStringList &values);

Finding finding(const char *code, const QStringList &args, const QStringList &fixArgs = {}, bool blocking = true);

// The serial chips USB-serial adapters are made of, and the Linux kernel module of each.
struct Chip {
    const char *vendor;
    const char *product;
    const char *name;
    const char *module;
};
// The chip of the USB IDs ("0403", "6001", in either case); null when the program knows none.
const Chip *knownChip(const QString &vendor, const QString &product);

// The report's JSON: what every system tells (the conclusion, the findings, the adapters and
// the chips without a port), with what only this system knows: `more` of each device, `rest`
// of the whole.
QJsonObject reportJson(const Report &r, const std::function<QJsonObject(const UsbDevice &)> &more,
                       const QJsonObject &rest);

} // namespace diag
