// Skins: named sets of interface pictures kept as folders below "Skins" in
// the data archive. The skin manager decodes each skin once, shares its
// pictures between the clients that use it and hands every client exactly
// the pictures it asked for, by file name. The skin "Default" backs every
// other skin: a picture that the chosen skin lacks comes from it.
//
// Everything here runs on the GUI thread. Operations report by their result
// only; they write no message and no trace record.
#pragma once

#include <wx/bitmap.h>
#include <wx/string.h>

#include <cstdint>
#include <map>
#include <vector>

class wxFileSystem;

namespace vostrell {

class CSkinManager;

// File name (as the archive spells it, case-sensitive) to picture.
using SkinImageMap = std::map<wxString, wxBitmap>;

// A window (or any object) that shows skin pictures. It names the pictures
// it needs and receives them whenever its skin is applied.
class ISkinClient {
public:
    ISkinClient();
    // A client destroyed while it is registered is forgotten by its manager,
    // which would otherwise hand pictures to a dead object at the next skin
    // change.
    virtual ~ISkinClient();
    ISkinClient(const ISkinClient&) = delete;
    ISkinClient& operator=(const ISkinClient&) = delete;

    // Empties the pictures and leaves the manager: the client is no longer
    // registered and receives no further pictures.
    virtual void ResetSkin();
    // Receives the complete map for the names the client asked for; the
    // client replaces m_Images with it and applies the pictures to its
    // windows. Called only once every name has been found.
    virtual void SetSkinImages(const SkinImageMap& images) = 0;
    // Appends the file names of all pictures the client needs and returns
    // true; false refuses the registration.
    virtual bool GetSkinImageNames(std::vector<wxString>& names) = 0;

    // A shared copy (same pixels) of the stored picture; false, with picture
    // untouched, when the client is not registered or has no picture of that
    // exact name.
    bool GetSkinImage(const wxString& name, wxBitmap& picture) const;
    // The same tests; on true a pointer to the client's own picture, valid
    // until its pictures are next replaced.
    bool FindSkinImage(const wxString& name, wxBitmap*& picture);
    // False when not registered; else the id the manager gave.
    bool GetClientId(int32_t& id) const;

    bool IsSkinRegistered() const { return m_bRegistered; }

protected:
    bool m_bRegistered;
    int32_t m_nClientId;
    SkinImageMap m_Images;

private:
    friend class CSkinManager;
    CSkinManager* m_pManager;  // the manager holding this client's record
};

// The manager's record of one registered client.
struct SkinClientInfo {
    ISkinClient* client = nullptr;  // not owned
    std::vector<wxString> names;    // in the client's order
    wxString skin;                  // empty while none
};

// Reads the skins of the data archive through the toolkit's archive file
// system ("archive#zip:Skins/<skin>/<file>"). A process-wide object.
class CSkinArchive {
public:
    static CSkinArchive* GetInstance();
    // Deletes the object; the next GetInstance makes a new one.
    static void DeleteInstance();

    // Opens the archive whose skins lie below folder. False when there is no
    // file at the path (or it is a folder).
    bool Open(const wxString& archivePath, const wxString& folder);
    // The skins: the directory entries one level below the folder, in
    // archive order. An archive without directory entries has no skins.
    bool ListSkins(std::vector<wxString>& names);
    // The file names (without folders) of the pictures directly in the
    // skin's folder, in archive order; true also when there are none.
    bool ListSkinFiles(const wxString& skin, std::vector<wxString>& names);
    // The picture type of a file name by its extension, case-insensitive;
    // false for a name without a known extension.
    bool GetBitmapType(const wxString& fileName, wxBitmapType& type) const;
    // Opens the skin's file and decodes it. False when the file does not
    // open or its type is unknown; true once it opened, with picture empty
    // when the file could not be decoded.
    bool LoadImage(const wxString& skin, const wxString& fileName, wxBitmap& picture);

    bool IsOpen() const { return m_pFileSystem != nullptr; }
    const wxString& GetArchivePath() const { return m_ArchivePath; }
    const wxString& GetFolder() const { return m_Folder; }

private:
    CSkinArchive();
    ~CSkinArchive();
    CSkinArchive(const CSkinArchive&) = delete;
    CSkinArchive& operator=(const CSkinArchive&) = delete;
    void Close();

    wxFileSystem* m_pFileSystem;
    wxString m_ArchivePath;
    wxString m_Folder;
    std::map<wxString, int32_t> m_BitmapTypes;
};

// The decoded pictures of one skin.
class CSkinImageSet {
public:
    CSkinImageSet();
    ~CSkinImageSet();
    CSkinImageSet(const CSkinImageSet&) = delete;
    CSkinImageSet& operator=(const CSkinImageSet&) = delete;

    // Loads every picture of the skin from the open archive. A skin that is
    // not in the archive loads as an empty set. A file that cannot be decoded
    // is left out, so that the default skin's picture of that name shows.
    bool Load(const wxString& skin);
    // A shared copy of the picture; false when not loaded or absent.
    bool GetImage(const wxString& name, wxBitmap& picture) const;
    void Clear();

    bool IsLoaded() const { return m_bLoaded; }
    const wxString& GetSkinName() const { return m_SkinName; }
    const SkinImageMap& GetImages() const { return m_Images; }

private:
    bool m_bLoaded;
    SkinImageMap m_Images;
    wxString m_SkinName;
};

// Loaded skins, registered clients and how many clients use each skin.
class CSkinManager {
public:
    CSkinManager();
    ~CSkinManager();
    CSkinManager(const CSkinManager&) = delete;
    CSkinManager& operator=(const CSkinManager&) = delete;

    // Opens the archive, lists its skins and loads the default skin.
    bool Init(const wxString& archivePath, const wxString& defaultSkin);
    // Drops every skin and client record and closes the archive. The clients
    // keep their pictures; client ids start again at 0.
    void Done();
    // Registers the client and gives it the pictures of skin (the default
    // skin when empty). False when not initialised, the client is null or
    // already registered, it refuses, or a name is missing from both the
    // skin and the default skin (then the client gets nothing).
    bool RegisterClient(ISkinClient* client, const wxString& skin);
    // Gives every client the pictures of skin, reloading it from the
    // archive. Stops with false at the first client that cannot have them.
    bool SetSkin(const wxString& skin);
    // The skin the client uses.
    bool GetClientSkin(ISkinClient* client, wxString& skin) const;

    bool IsInitialized() const { return m_bInitialized; }
    // The skins found in the archive, in archive order (for the options
    // dialog's list; meaningful while initialised).
    const std::vector<wxString>& GetSkinNames() const { return m_SkinNames; }

private:
    friend class ISkinClient;

    bool ApplySkin(SkinClientInfo& record, const wxString& skin);
    bool AcquireSkin(const wxString& skin);
    bool ReleaseSkin(const wxString& skin);
    bool GiveImages(SkinClientInfo& record);
    bool IsDefaultSkin(const wxString& skin) const;
    // A client leaves (reset or destroyed): its record goes and its skin is
    // released.
    void ForgetClient(ISkinClient* client);

    struct SkinSetEntry {
        CSkinImageSet* set = nullptr;  // owned
        int count = 0;                 // client records using it
    };

    bool m_bInitialized;
    std::map<int32_t, SkinClientInfo> m_Clients;
    CSkinImageSet* m_pDefaultSet;
    std::map<wxString, SkinSetEntry> m_SkinSets;
    std::vector<wxString> m_SkinNames;
};

}  // namespace vostrell
