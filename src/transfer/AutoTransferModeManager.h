// Chooses ASCII or binary for jobs whose transfer mode is automatic: by
// file-name masks, and (when allowed) by looking at the start of a local
// file. Until masks are set every file travels binary.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

namespace vostrell {

class CAutoTransferModeManager {
public:
    static CAutoTransferModeManager* GetInstance();
    static void DeleteInstance();

    // Each entry is a ";"-separated list of masks: a full name (readme.txt),
    // name.* , *.ext or *.*; compared without regard to case.
    void SetMasks(const wxArrayString& masks);
    // 0 for ASCII, 1 for binary.
    int GetTransferMode(const wxString& fileName, bool mayInspect);
    bool MatchesMask(const wxString& fileName) const;
    // True when the first 1025 bytes of the local file look like text.
    static bool IsTextFile(const wxString& path);

private:
    CAutoTransferModeManager() = default;

    wxArrayString m_masks;
    bool m_masksSet = false;
};

}  // namespace vostrell
