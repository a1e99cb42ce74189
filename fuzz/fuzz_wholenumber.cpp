// The whole-number parser against a model of the accepted text: blanks (spaces only), one
// optional sign, then decimal digits, or with hex allowed hex digits after "$", "x", "X",
// "0x" or "0X", and nothing after the digits. Decimal text must be in the signed 32-bit range;
// hex text may have up to 32 bits, read as a two's complement number before the sign applies.
//
// Input: the first byte says how the rest becomes text: bit 0 set allows hex, bits 1-2 choose
// Latin-1 (0), UTF-8 (1) or UTF-16 in host order (2 and 3). Seed files start with a letter:
// 'a' hex Latin-1, 'c' hex UTF-8, 'e' hex UTF-16, '`' decimal Latin-1, 'b' decimal UTF-8.
#include "core/params/wholenumber.h"
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

namespace {

int digitValue(char16_t c, int base)
{
    int d = 99;
    if (c >= u'0' && c <= u'9')
        d = c - u'0';
    else if (c >= u'a' && c <= u'f')
        d = c - u'a' + 10;
    else if (c >= u'A' && c <= u'F')
        d = c - u'A' + 10;
    return d < base ? d : -1;
}

std::optional<int32_t> model(std::u16string_view t, bool hexAllowed)
{
    while (!t.empty() && t.front() == u' ')
        t.remove_prefix(1);
    bool minus = false;
    if (!t.empty() && (t.front() == u'+' || t.front() == u'-')) {
        minus = t.front() == u'-';
        t.remove_prefix(1);
    }
    int base = 10;
    if (hexAllowed) {
        for (std::u16string_view prefix : {u"$", u"x", u"X", u"0x", u"0X"}) {
            if (t.starts_with(prefix)) {
                t.remove_prefix(prefix.size());
                base = 16;
                break;
            }
        }
    }
    if (t.empty())
        return std::nullopt;
    uint64_t magnitude = 0;
    for (char16_t c : t) {
        const int d = digitValue(c, base);
        if (d < 0)
            return std::nullopt;
        magnitude = magnitude * uint64_t(base) + uint64_t(d);
        if (magnitude > 0xFFFFFFFFu)
            return std::nullopt;
    }
    int64_t value;
    if (base == 16)
        value = int64_t(int32_t(uint32_t(magnitude))); // the top bit is the sign bit
    else
        value = int64_t(magnitude);
    if (minus)
        value = -value;
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return int32_t(value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const bool hexAllowed = data[0] & 1;
    const int decoding = (data[0] >> 1) & 3;
    const char *rest = reinterpret_cast<const char *>(data + 1);
    const qsizetype n = qsizetype(size - 1);
    QString text;
    if (decoding == 0) {
        text = QString::fromLatin1(rest, n);
    } else if (decoding == 1) {
        text = QString::fromUtf8(rest, n);
    } else {
        text.resize(n / 2);
        std::memcpy(text.data(), rest, size_t(n / 2) * 2);
    }

    const std::u16string_view units(reinterpret_cast<const char16_t *>(text.utf16()), size_t(text.size()));
    const std::optional<int32_t> expected = model(units, hexAllowed);
    const std::optional<qint32> got = parseWholeNumber(text, hexAllowed);
    if (got != expected) {
        std::fprintf(stderr, "parseWholeNumber(\"%s\", hex %s) gave %s%lld, the model %s%lld\n",
                     text.toUtf8().constData(), hexAllowed ? "allowed" : "not allowed", got ? "" : "no number ",
                     got ? (long long)*got : 0LL, expected ? "" : "no number ", expected ? (long long)*expected : 0LL);
        std::abort();
    }
    return 0;
}
