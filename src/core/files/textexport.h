// The parameter set as readable lines: captions as they stand on screen, values as shown.
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace textexport {

// Looks up what the window shows: a control's caption or text by its name, and
// "page:N" for the caption of page N (0-based).
using ScreenText = std::function<QString(const QString &name)>;

QStringList buildLines(const ScreenText &screen);

// A text box's content as a file: UTF-8 without byte-order mark, every line ended by CR LF.
QByteArray fileBytes(const QString &memoText);

} // namespace textexport
