// The two ways a language file becomes one text, against a small model of each working on
// the bytes: oneLineText joins the lines stripped of codes 0..32 at both ends, blockText ends
// every line, with its bytes unchanged, with CR LF. Lines end at LF; a CR right before the LF
// belongs to the line end. Each function also leaves its own result as it is (see below for
// texts that start with a byte-order mark).
#include "core/lang/langfiles.h"
#include <QStringDecoder>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

template <typename Fn> void eachLine(std::string_view s, Fn fn)
{
    while (!s.empty()) {
        const size_t lf = s.find('\n');
        std::string_view line = s.substr(0, lf);
        if (lf != std::string_view::npos && !line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        fn(line);
        s.remove_prefix(lf == std::string_view::npos ? s.size() : lf + 1);
    }
}

std::string oneLineModel(std::string_view s)
{
    std::string out;
    eachLine(s, [&](std::string_view line) {
        while (!line.empty() && static_cast<unsigned char>(line.front()) <= 32)
            line.remove_prefix(1);
        while (!line.empty() && static_cast<unsigned char>(line.back()) <= 32)
            line.remove_suffix(1);
        out += line;
    });
    return out;
}

std::string blockModel(std::string_view s)
{
    std::string out;
    eachLine(s, [&](std::string_view line) {
        out += line;
        out += "\r\n";
    });
    return out;
}

void check(bool ok, const char *what, const QByteArray &input)
{
    if (ok)
        return;
    std::fprintf(stderr, "%s\n--- input (hex): %s\n", what, input.toHex().constData());
    std::abort();
}

} // namespace

// The text of UTF-8 bytes, a leading byte-order mark kept as a character.
QString utf8(const std::string &s)
{
    QStringDecoder decode(QStringDecoder::Utf8,
                          QStringDecoder::Flag::ConvertInitialBom | QStringDecoder::Flag::Stateless);
    return decode(QByteArrayView(s.data(), qsizetype(s.size())));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::string_view raw(reinterpret_cast<const char *>(data), size);

    const std::string one = oneLineModel(raw);
    const QString oneLine = lang::oneLineText(bytes);
    check(oneLine == utf8(one), "oneLineText differs from the model", bytes);

    const std::string block = blockModel(raw);
    const QString blockText = lang::blockText(bytes);
    check(blockText == utf8(block), "blockText differs from the model", bytes);

    // Read again, a result stays as it is (a byte-order mark inside the text included: seeds bom_*).
    check(lang::oneLineText(oneLine.toUtf8()) == oneLine, "oneLineText changes its own result", bytes);
    check(lang::blockText(blockText.toUtf8()) == blockText, "blockText changes its own result", bytes);
    return 0;
}
