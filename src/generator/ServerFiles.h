// Helpers of the PHP shop (ServerFiles.cpp) that tests and other steps use.
#pragma once

#include <wx/string.h>

namespace vostrell {

// The first line of every PHP file made by a transformation: a PHP comment
// naming the engine revision the file belongs to.
wxString ServerVersionLine();

// Puts versionLine and CR LF before the first line of the file, keeping
// its bytes (and so the ends of its other lines). 0, or RESULT_FAILED with
// the reason logged when the file cannot be read or written.
long InsertVersionLine(const wxString& path, const wxString& versionLine);

}  // namespace vostrell
