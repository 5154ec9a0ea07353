#pragma once

#include <QUrl>

// The maker's pages that the application opens or shows. The hosts and the home page are
// settings of the build; the paths are fixed.
namespace WebPages {
QUrl home();
// On the help site.
QUrl support();
// On the web site.
QUrl roadmap();
QUrl whatsNew();
} // namespace WebPages
