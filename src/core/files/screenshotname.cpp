/*
 * Builds a screenshot's relative path from its page and time.
 */
#include "core/files/screenshotname.h"

QString screenshotFileName(int page, const QDateTime &when)
{
    return QStringLiteral("screenshots/QRD01_%1__%2.jpg")
        .arg(page)
        .arg(when.toString(QStringLiteral("dd_MM_yyyy_HH_mm_ss")));
}
