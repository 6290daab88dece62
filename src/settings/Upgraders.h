// The schema upgrade of the settings file, one class per version step.
// Each step runs its base class's step first unless the file is already at
// the version where its own step starts, so a file at "1.0.3" runs only the
// last step and an older one every step from the first.
#pragma once

#include <wx/string.h>

namespace vostrell {

class IBaseUpgrader {
public:
    IBaseUpgrader() = default;
    virtual ~IBaseUpgrader() = default;
    virtual bool Init(const wxString& fileVersion, const wxString& targetVersion);
    // Structure changes (statements run without an own transaction).
    virtual bool Upgrade() = 0;
    // Data changes, after the program's settings items exist.
    virtual bool PostUpgrade() = 0;

protected:
    bool m_init = false;
    wxString m_fileVersion;
    wxString m_targetVersion;
};

// "1.0.0" -> "1.0.1": application hook only.
class CFirstUpgrader : public IBaseUpgrader {
public:
    bool Upgrade() override;
    bool PostUpgrade() override;
};

// "1.0.1" -> "1.0.2": application hook only.
class CSecondUpgrader : public CFirstUpgrader {
public:
    bool Upgrade() override;
    bool PostUpgrade() override;
};

// "1.0.2" -> "1.0.3": TServers gains PassiveMode, every server passive.
class CThirdUpgrader : public CSecondUpgrader {
public:
    bool Upgrade() override;
    bool PostUpgrade() override;
};

// "1.0.3" -> "1.0.4": TServers gains connections, 3 for every server.
class CCurrentUpgrader : public CThirdUpgrader {
public:
    bool Upgrade() override;
    bool PostUpgrade() override;
};

}  // namespace vostrell
