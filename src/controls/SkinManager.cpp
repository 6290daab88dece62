#include "controls/SkinManager.h"

namespace vostrell {

namespace {

// The id the next registered client receives; back to 0 after Done.
int32_t g_clientCounter = 0;

}  // namespace

// ---------------------------------------------------------------- client

ISkinClient::ISkinClient() : m_bRegistered(false), m_nClientId(-1), m_pManager(nullptr) {}

ISkinClient::~ISkinClient() {
    if (m_pManager) m_pManager->ForgetClient(this);
    m_pManager = nullptr;
    m_bRegistered = false;
    m_nClientId = -1;
}

void ISkinClient::ResetSkin() {
    if (m_pManager) m_pManager->ForgetClient(this);
    m_pManager = nullptr;
    m_Images.clear();
    m_nClientId = -1;
    m_bRegistered = false;
}

bool ISkinClient::GetSkinImage(const wxString& name, wxBitmap& picture) const {
    if (!m_bRegistered) return false;
    auto it = m_Images.find(name);
    if (it == m_Images.end()) return false;
    picture = it->second;
    return true;
}

bool ISkinClient::FindSkinImage(const wxString& name, wxBitmap*& picture) {
    if (!m_bRegistered) return false;
    auto it = m_Images.find(name);
    if (it == m_Images.end()) return false;
    picture = &it->second;
    return true;
}

bool ISkinClient::GetClientId(int32_t& id) const {
    if (!m_bRegistered) return false;
    id = m_nClientId;
    return true;
}

// ---------------------------------------------------------------- image set

CSkinImageSet::CSkinImageSet() : m_bLoaded(false) {}

CSkinImageSet::~CSkinImageSet() { m_Images.clear(); }

bool CSkinImageSet::Load(const wxString& skin) {
    if (m_bLoaded) {
        m_Images.clear();
        m_bLoaded = false;
    }
    CSkinArchive* archive = CSkinArchive::GetInstance();
    std::vector<wxString> names;
    if (!archive->ListSkinFiles(skin, names)) return false;
    for (const wxString& name : names) {
        wxBitmap picture;
        // A file that opened but could not be decoded is not kept: an empty
        // picture would hide the default skin's picture and reach windows
        // that cannot draw it.
        if (archive->LoadImage(skin, name, picture) && picture.IsOk()) m_Images[name] = picture;
    }
    m_SkinName = skin;
    m_bLoaded = true;
    return true;
}

bool CSkinImageSet::GetImage(const wxString& name, wxBitmap& picture) const {
    if (!m_bLoaded) return false;
    auto it = m_Images.find(name);
    if (it == m_Images.end()) return false;
    picture = it->second;
    return true;
}

void CSkinImageSet::Clear() {
    if (!m_bLoaded) return;
    m_Images.clear();
    m_bLoaded = false;
}

// ---------------------------------------------------------------- manager

CSkinManager::CSkinManager() : m_bInitialized(false), m_pDefaultSet(nullptr) {}

CSkinManager::~CSkinManager() {
    Done();
    // Clients registered before an earlier Done may still point here.
    for (auto& item : m_Clients)
        if (item.second.client) item.second.client->m_pManager = nullptr;
    m_Clients.clear();
    m_SkinNames.clear();
}

bool CSkinManager::Init(const wxString& archivePath, const wxString& defaultSkin) {
    Done();
    CSkinArchive* archive = CSkinArchive::GetInstance();
    if (!archive->Open(archivePath, wxT("Skins"))) return false;
    if (!archive->ListSkins(m_SkinNames)) return false;
    m_pDefaultSet = new CSkinImageSet;
    if (!m_pDefaultSet->Load(defaultSkin)) {
        delete m_pDefaultSet;
        m_pDefaultSet = nullptr;
        return false;
    }
    m_bInitialized = true;
    return true;
}

void CSkinManager::Done() {
    if (!m_bInitialized) return;
    delete m_pDefaultSet;
    m_pDefaultSet = nullptr;
    m_bInitialized = false;
    for (auto& item : m_SkinSets) delete item.second.set;
    m_SkinSets.clear();
    // The clients keep their pictures and their registered flag, but no
    // longer belong to this manager.
    for (auto& item : m_Clients)
        if (item.second.client) item.second.client->m_pManager = nullptr;
    m_Clients.clear();
    CSkinArchive::DeleteInstance();
    g_clientCounter = 0;
}

bool CSkinManager::RegisterClient(ISkinClient* client, const wxString& skin) {
    if (!m_bInitialized || !client || client->m_bRegistered) return false;
    SkinClientInfo record;
    record.client = client;
    record.skin = skin;
    if (!client->GetSkinImageNames(record.names)) return false;

    client->m_nClientId = g_clientCounter;
    client->m_bRegistered = true;
    ++g_clientCounter;
    record.skin.clear();

    const wxString chosen = skin.empty() ? m_pDefaultSet->GetSkinName() : skin;
    if (ApplySkin(record, chosen)) {
        client->m_pManager = this;
        return true;
    }
    // The id is given back and the client is not left half registered.
    --g_clientCounter;
    client->m_bRegistered = false;
    client->m_nClientId = -1;
    return false;
}

bool CSkinManager::SetSkin(const wxString& skin) {
    if (!m_bInitialized) return false;
    for (auto& item : m_SkinSets) delete item.second.set;
    m_SkinSets.clear();

    std::vector<int32_t> ids;
    for (const auto& item : m_Clients) ids.push_back(item.first);
    for (int32_t id : ids) {
        auto it = m_Clients.find(id);
        if (it == m_Clients.end()) continue;
        SkinClientInfo record = it->second;
        it->second.skin.clear();
        record.skin.clear();
        if (!ApplySkin(record, skin)) return false;
    }
    return true;
}

bool CSkinManager::GetClientSkin(ISkinClient* client, wxString& skin) const {
    if (!m_bInitialized || !client || !client->m_bRegistered) return false;
    auto it = m_Clients.find(client->m_nClientId);
    if (it == m_Clients.end() || it->second.client != client) return false;
    skin = it->second.skin;
    return true;
}

bool CSkinManager::IsDefaultSkin(const wxString& skin) const {
    return m_pDefaultSet && skin == m_pDefaultSet->GetSkinName();
}

bool CSkinManager::ApplySkin(SkinClientInfo& record, const wxString& skin) {
    if (!m_bInitialized) return false;
    if (!record.skin.empty() && !ReleaseSkin(record.skin)) return false;
    if (!AcquireSkin(skin)) return false;
    record.skin = skin;
    if (GiveImages(record) && record.client->m_bRegistered) {
        m_Clients[record.client->m_nClientId] = record;
        return true;
    }
    ReleaseSkin(skin);
    return false;
}

bool CSkinManager::AcquireSkin(const wxString& skin) {
    if (!m_bInitialized || !m_pDefaultSet || !m_pDefaultSet->IsLoaded()) return false;
    if (IsDefaultSkin(skin)) return true;
    auto it = m_SkinSets.find(skin);
    if (it != m_SkinSets.end() && it->second.count != 0) {
        ++it->second.count;
        return true;
    }
    CSkinImageSet* set = new CSkinImageSet;
    if (!set->Load(skin)) {
        delete set;
        return false;
    }
    if (it != m_SkinSets.end()) delete it->second.set;
    m_SkinSets[skin] = SkinSetEntry{set, 1};
    return true;
}

bool CSkinManager::ReleaseSkin(const wxString& skin) {
    if (!m_bInitialized || !m_pDefaultSet || !m_pDefaultSet->IsLoaded()) return false;
    if (IsDefaultSkin(skin)) return true;
    auto it = m_SkinSets.find(skin);
    if (it == m_SkinSets.end() || it->second.count == 0) return false;
    if (it->second.count == 1) {
        delete it->second.set;
        m_SkinSets.erase(it);
        return true;
    }
    --it->second.count;
    return true;
}

bool CSkinManager::GiveImages(SkinClientInfo& record) {
    if (!record.client || !m_pDefaultSet || !m_pDefaultSet->IsLoaded()) return false;
    const bool isDefault = IsDefaultSkin(record.skin);
    const CSkinImageSet* source = m_pDefaultSet;
    if (!isDefault) {
        auto it = m_SkinSets.find(record.skin);
        if (it == m_SkinSets.end()) return false;
        source = it->second.set;
    }
    SkinImageMap images;
    for (const wxString& name : record.names) {
        wxBitmap picture;
        if (!source->GetImage(name, picture) &&
            (isDefault || !m_pDefaultSet->GetImage(name, picture)))
            return false;
        images[name] = picture;
    }
    record.client->SetSkinImages(images);
    return true;
}

void CSkinManager::ForgetClient(ISkinClient* client) {
    auto it = m_Clients.find(client->m_nClientId);
    if (it == m_Clients.end() || it->second.client != client) return;
    const wxString skin = it->second.skin;
    m_Clients.erase(it);
    if (!skin.empty()) ReleaseSkin(skin);
}

}  // namespace vostrell
