// Splitting text files into lines: a line ends at LF, and a CR right before that LF
// belongs to the line end. A last line without LF is a line too.
#pragma once
#include <QByteArrayView>

template <typename Fn> void forEachLine(QByteArrayView text, Fn fn) // fn(line, lineEnd)
{
    qsizetype start = 0;
    const qsizetype n = text.size();
    while (start < n) {
        qsizetype end = text.indexOf('\n', start);
        const qsizetype next = end < 0 ? n : end + 1;
        if (end < 0)
            end = n;
        qsizetype lineEnd = end;
        if (end < n && lineEnd > start && text[lineEnd - 1] == '\r')
            --lineEnd;
        fn(text.sliced(start, lineEnd - start), text.sliced(lineEnd, next - lineEnd));
        start = next;
    }
}
