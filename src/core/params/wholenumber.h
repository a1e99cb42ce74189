// Whole-number text as the program reads it everywhere (fields, parameter files, language.txt):
// optional leading blanks, optional sign, decimal digits or hex digits after "$", "x" or "0x".
#pragma once
#include "core/errors.h"
#include <QString>
#include <optional>

std::optional<qint32> parseWholeNumber(const QString &text, bool allowHex = true);

// parseWholeNumber, raising ConvertError for text that is no number.
qint32 toWholeNumber(const QString &text, bool allowHex = true);
