// Whole-number text as the program reads it everywhere (fields, parameter files, language.txt):
// optional leading blanks, optional sign, decimal digits or hex digits after "$", "x" or "0x".
#pragma once
#include <QString>
#include <optional>
#include <stdexcept>

std::optional<qint32> parseWholeNumber(const QString &text, bool allowHex = true);

// The error of a text that is no number where one is needed; its message names the text.
class ConvertError : public std::runtime_error
{
public:
    explicit ConvertError(const QString &text);
};

// A file that cannot be read or written where the program needs it.
class InOutError : public std::runtime_error
{
public:
    // message: the user's message; reason: the system's own words, where known.
    explicit InOutError(const QString &message, const QString &reason = {});
    QString reason;
};

// parseWholeNumber, raising ConvertError for text that is no number.
qint32 toWholeNumber(const QString &text, bool allowHex = true);
