/*
 * Reads blanks, a sign and a hex mark from the left, then collects the digits in 64 bits and
 * narrows the result to 32 at the end. Text that breaks the pattern gives nullopt, which
 * toWholeNumber turns into a ConvertError.
 */
#include "core/params/wholenumber.h"

std::optional<qint32> parseWholeNumber(const QString &text, bool allowHex)
{
    int i = 0;
    const int n = int(text.size());
    while (i < n && text[i] == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    int base = 10;
    if (allowHex && i < n
        && (text[i] == QLatin1Char('$') || text[i] == QLatin1Char('x') || text[i] == QLatin1Char('X'))) {
        base = 16;
        ++i;
    } else if (allowHex && i + 1 < n && text[i] == QLatin1Char('0')
               && (text[i + 1] == QLatin1Char('x') || text[i + 1] == QLatin1Char('X'))) {
        base = 16;
        i += 2;
    }
    if (i >= n)
        return std::nullopt;
    qint64 value = 0;
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        int d = -1;
        if (c >= u'0' && c <= u'9')
            d = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            d = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            d = c - u'A' + 10;
        if (d < 0)
            return std::nullopt;
        // The limit is checked after each digit, so the 64-bit value cannot overflow, however long
        // the text is.
        value = value * base + d;
        // Hex text may spell a negative number through its sign bit, decimal may not overflow.
        if (value > (base == 16 ? qint64(0xFFFFFFFF) : qint64(0x80000000)))
            return std::nullopt;
    }
    // "$FFFFFFFF" is 4294967295 here and becomes -1.
    if (base == 16 && value > 0x7FFFFFFF)
        value = value - 0x100000000LL;
    if (negative)
        value = -value;
    // Decimal 2147483648 passes the loop because -2147483648 needs it; without the minus it is
    // refused here.
    if (value > 0x7FFFFFFF || value < -qint64(0x80000000))
        return std::nullopt;
    return qint32(value);
}

qint32 toWholeNumber(const QString &text, bool allowHex)
{
    const auto v = parseWholeNumber(text, allowHex);
    if (!v)
        throw ConvertError(text);
    return *v;
}
