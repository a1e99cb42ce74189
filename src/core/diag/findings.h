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

// The findings as the report's JSON gives them.
QJsonArray findingsJson(const QList<Finding> &findings);
// The USB devices in JSON: what every system tells of each, with what `more` adds, the
// things only this system knows.
QJsonArray usbJson(const QList<UsbDevice> &devices, const std::function<QJsonObject(const UsbDevice &)> &more);

} // namespace diag
