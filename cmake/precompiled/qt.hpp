// The Qt headers of the windowing layer and the forms, on top of the standard ones.
#pragma once
#include "std.hpp"
#include <QApplication>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QWidget>
