#pragma once

#include <QString>

namespace sorvek {

// The desktop's associations between MIME types (including "x-scheme-handler/mailto") and
// applications, from mimeapps.list, mimeinfo.cache and the installed desktop entries.
class MimeApps {
public:
    // True when any application is associated with the type and not hidden.
    static bool hasHandler(const QString& mimeType);
};

} // namespace sorvek
