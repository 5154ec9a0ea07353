#include "shell/ImageResources.h"

QImage ImageResources::picture(const QString&) { return {}; }

QIcon ImageResources::icon(const QString&) { return {}; }
