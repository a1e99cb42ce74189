#pragma once
#include <QDateTime>
#include <QString>

// "screenshots/QRD01_<page>__dd_mm_yyyy_hh_nn_ss.jpg", relative to the screenshot folder's parent.
QString screenshotFileName(int page, const QDateTime &when);
