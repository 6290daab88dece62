// The registry of a program's settings items by name, with the program's
// application item. Each program derives its own framework that creates
// and deletes its items; the database manager keeps it while the file is
// open and asks it to reload every item at a transaction's start.
#pragma once

#include <wx/string.h>

#include <map>

namespace vostrell {

class CSettingsApplication;
class CSettingsItem;

class CFrameworkBase {
public:
    using ItemMap = std::map<wxString, CSettingsItem*>;

    CFrameworkBase() = default;
    // A subclass destructor releases first while still initialised; this
    // one only forgets the items (it does not own them).
    virtual ~CFrameworkBase();
    CFrameworkBase(const CFrameworkBase&) = delete;
    CFrameworkBase& operator=(const CFrameworkBase&) = delete;

    // When initialised: DeleteApplication, DeleteSettingsItems.
    virtual void Release();
    virtual bool CreateApplication() = 0;
    virtual bool CreateSettingsItems() = 0;
    virtual void DeleteApplication() = 0;
    virtual void DeleteSettingsItems() = 0;

    // Release, CreateApplication, CreateSettingsItems.
    bool Init();
    bool AddSettingsItem(const wxString& name, CSettingsItem* item);
    CSettingsItem* GetSettingsItem(const wxString& name);
    CSettingsApplication* GetApplication() { return m_application; }
    bool IsInit() const { return m_init; }
    const ItemMap& GetItems() const { return m_items; }

    // Every registered item, the application item included, reads its rows
    // again (results not examined).
    void ReloadItems();

protected:
    bool m_init = false;
    CSettingsApplication* m_application = nullptr;
    ItemMap m_items;
};

}  // namespace vostrell
