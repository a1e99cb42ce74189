// An error as the window's standard error report words it.
#pragma once
#include <QString>
#include <exception>

QString errorText(const std::exception &e);
