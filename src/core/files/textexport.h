// The parameter set as readable lines: captions as they stand on screen, values as shown.
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace textexport {

// What the lines are made of, by parameter (an index into the parameter table) and page
// (0-based). An assist level's line takes the caption of its current limit (the level's row,
// "Assit0:") and its two values, current and speed.
struct Source {
    std::function<QString(int page)> page;
    std::function<QString(int parameter)> caption;
    std::function<QString(int parameter)> value;
};

QStringList buildLines(const Source &source);

// A text box's content as a file: UTF-8 without byte-order mark, every line ended by CR LF.
QByteArray fileBytes(const QString &memoText);

} // namespace textexport
