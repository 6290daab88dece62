#include "generator/SyncXml.h"

#include "foundation/KryptoXml.h"
#include "foundation/ResultCodes.h"
#include "foundation/Trace.h"

#include <wx/arrstr.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/wfstream.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <utility>

namespace vostrell {

namespace {

const wchar_t* const kSource = L".\\Sources\\SyncXml\\SyncXml";

// Hidden files and folders (a desktop's or an editor's traces) stay out of
// the listing, except the server files that guard the site's folders.
bool IsListedName(const wxString& relative) {
    const wxArrayString parts = wxSplit(relative, wxT('/'), 0);
    for (size_t i = 0; i < parts.size(); ++i) {
        if (!parts[i].StartsWith(wxT("."))) continue;
        if (i + 1 == parts.size() && parts[i] == wxT(".htaccess")) continue;
        return false;
    }
    return true;
}

const std::array<uint32_t, 256>& CrcTable() {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

uint32_t UpdateCrc32(uint32_t value, size_t count, const unsigned char* bytes) {
    const auto& table = CrcTable();
    for (size_t i = 0; i < count; ++i) value = (value >> 8) ^ table[(value ^ bytes[i]) & 0xFF];
    return value;
}

// "\n   <name>text</name>" as the toolkit writes an element of a file record:
// "<", ">" and "&" escaped (an "&amp;" already escaped stays as it is, as the
// project's documents keep it) and a carriage return as a reference.
void AppendTextElement(std::string& out, const char* name, const wxString& text) {
    out += "\n   <";
    out += name;
    out += '>';
    const wxScopedCharBuffer bytes = text.utf8_str();
    const char* at = bytes.data();
    const char* const end = at + bytes.length();
    for (; at < end; ++at) {
        switch (*at) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '&':
                out += "&amp;";
                if (end - at > 4 && std::equal(at + 1, at + 5, "amp;")) at += 4;
                break;
            case '\r':
                out += "&#xD;";
                break;
            default:
                out += *at;
        }
    }
    out += "</";
    out += name;
    out += '>';
}

wxString FirstChildContent(const wxXmlNode* node) {
    const wxXmlNode* child = node->GetChildren();
    return child ? child->GetContent() : wxString();
}

// Leading decimal digits; none gives 0.
uint64_t ParseSize(const wxString& text) {
    uint64_t value = 0;
    for (wxUniChar c : text) {
        if (c < '0' || c > '9') break;
        value = value * 10 + static_cast<uint64_t>(c.GetValue() - '0');
    }
    return value;
}

bool NameLess(const SyncFileRecord& a, const SyncFileRecord& b) { return a.filename.compare(b.filename) < 0; }

// A file is unchanged when its size and its hash are the same.
bool IsChanged(const SyncFileRecord& remote, const SyncFileRecord& local) {
    return !(remote.filesize == local.filesize && remote.hash == local.hash);
}

}  // namespace

uint32_t ComputeCrc32(size_t count, const unsigned char* bytes) {
    return ~UpdateCrc32(0xFFFFFFFFu, count, bytes);
}

bool IsSafeRemoteName(const wxString& name) {
    if (name.empty() || name.StartsWith(wxT("/")) || name.Contains(wxT("\\"))) return false;
    // A control character (a line break ends an FTP command and starts
    // another) or a double quote (which closes the quoted path of an SFTP
    // command) would let the name say more than one file.
    for (wxUniChar c : name)
        if (c.GetValue() < 0x20 || c.GetValue() == 0x7F || c == wxT('"')) return false;
    // No empty, "." or ".." step between the slashes.
    const wxString::size_type length = name.length();
    for (wxString::size_type start = 0; start <= length;) {
        wxString::size_type end = name.find(wxT('/'), start);
        if (end == wxString::npos) end = length;
        const wxString::size_type size = end - start;
        if (size == 0 || (size <= 2 && name[start] == wxT('.') && (size == 1 || name[start + 1] == wxT('.'))))
            return false;
        start = end + 1;
    }
    return true;
}

long CSyncXml::Init(bool deleteChangedFiles) {
    VTRACE_SCOPE(kSource, L"CSyncXml::Init");
    m_initialised = true;
    m_local.clear();
    m_remote.clear();
    m_remoteLoaded = false;
    m_localCreated = false;
    m_deleteChangedFiles = deleteChangedFiles;
    VTRACE_RETURN(0);
}

long CSyncXml::CreateLocalXml(const wxString& folder, const wxString& listingPath, bool recursive,
                              const wxString& pattern) {
    VTRACE_SCOPE(kSource, L"CSyncXml::CreateLocalXml");
    if (!m_initialised)
        VTRACE_RETURN_MSG(RESULT_NOT_INITIALIZED, wxT("CSyncXml not initialized when calling CreateLocalXml"));
    m_localCreated = false;
    m_local.clear();

    wxArrayString files;
    if (wxDir::Exists(folder)) {
        wxDir::GetAllFiles(folder, &files, pattern,
                           (recursive ? (wxDIR_FILES | wxDIR_DIRS) : wxDIR_FILES) | wxDIR_HIDDEN);
    }
    // The walk's order depends on the file system; a sorted listing makes
    // the written document the same for the same site.
    files.Sort();
    const wxString listingFull = wxFileName(listingPath).GetFullPath();
    wxString base = folder;
    while (base.length() > 1 && base.EndsWith(wxT("/"))) base.RemoveLast();
    wxArrayString listed;
    for (const wxString& file : files) {
        if (wxFileName(file).GetFullPath() == listingFull) continue;
        const wxString relative = file.StartsWith(base + wxT("/")) ? file.Mid(base.length() + 1) : file;
        if (IsListedName(relative)) listed.Add(file);
    }

    const long result = CreateXml(folder, listed, listingPath, m_local);
    if (result < 0) VTRACE_RETURN(result);
    m_localCreated = true;
    VTRACE_RETURN(0);
}

long CSyncXml::CreateXml(const wxString& folder, const wxArrayString& files, const wxString& listingPath,
                         SyncFileArray& records) {
    VTRACE_SCOPE(kSource, L"CSyncXml::CreateXml");
    if (!m_initialised)
        VTRACE_RETURN_MSG(RESULT_NOT_INITIALIZED, wxT("CSyncXml not initialized when calling CreateXml"));

    wxString base = folder;
    while (base.length() > 1 && (base.EndsWith(wxT("/")) || base.EndsWith(wxT("\\")))) base.RemoveLast();

    const size_t first = records.size();
    for (const wxString& path : files) {
        SyncFileRecord record;
        wxString relative = path;
        if (relative.StartsWith(base + wxT("/"))) relative = relative.Mid(base.length() + 1);
        relative.Replace(wxT("\\"), wxT("/"));
        record.filename = relative;
        wxFileName name(path);
        const wxULongLong size = name.GetSize();
        record.filesize = size == wxInvalidSize ? 0 : size.GetValue();
        const wxDateTime modified = name.GetModificationTime();
        if (modified.IsValid()) record.modification = modified;
        if (GetHash(path, record.hash) < 0)
            VTRACE_WRITE(TS_ERROR, wxT("CSyncXml could not read the file for its hash: ") + path);
        records.push_back(record);
    }
    VTRACE_RETURN(WriteXml(SyncFileArray(records.begin() + static_cast<std::ptrdiff_t>(first), records.end()),
                           listingPath));
}

long CSyncXml::WriteXml(const SyncFileArray& records, const wxString& listingPath) {
    VTRACE_SCOPE(kSource, L"CSyncXml::WriteXml");
    // Written straight as text, in the very form the toolkit's document
    // writer gives (one space a level): a publication writes the listing
    // twice (the record of the change before the files, the listing after
    // them), and a tree of the shop's thousands of records, copied and
    // converted a character at a time, cost more than sending a file.
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root>\n <info>\n  <hashtype>1</hashtype>\n </info>";
    text.reserve(text.size() + records.size() * 200);
    if (records.empty()) {
        text += "\n <files/>";
    } else {
        text += "\n <files>";
        for (const SyncFileRecord& record : records) {
            text += "\n  <file>";
            AppendTextElement(text, "filename", record.filename);
            AppendTextElement(text, "filesize",
                              wxString::Format(wxT("%llu"), static_cast<unsigned long long>(record.filesize)));
            AppendTextElement(text, "modification", record.modification.Format(wxT("%c"), wxDateTime::UTC));
            AppendTextElement(text, "hash", record.hash);
            text += "\n  </file>";
        }
        text += "\n </files>";
    }
    text += "\n</root>\n";
    FILE* file = std::fopen(listingPath.fn_str(), "wb");
    bool written = file && std::fwrite(text.data(), 1, text.size(), file) == text.size();
    if (file && std::fclose(file) != 0) written = false;
    if (!written) VTRACE_RETURN_MSG(RESULT_FAILED, wxT("CSyncXml could not write the listing: ") + listingPath);
    VTRACE_RETURN(0);
}

long CSyncXml::GetHash(const wxString& path, wxString& hash) {
    VTRACE_SCOPE(kSource, L"CSyncXml::GetHash");
    if (!m_initialised)
        VTRACE_RETURN_MSG(RESULT_NOT_INITIALIZED, wxT("CSyncXml not initialized when calling GetHash"));
    hash.clear();
    FILE* file = std::fopen(path.fn_str(), "rb");
    if (!file) VTRACE_RETURN(RESULT_FAILED);
    // Every file gets its real CRC-32, however short: a listing in which all
    // short files hash alike would never notice that one of them changed.
    uint32_t value = 0xFFFFFFFFu;
    unsigned char buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) value = UpdateCrc32(value, got, buffer);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) VTRACE_RETURN(RESULT_FAILED);
    hash = wxString::Format(wxT("%u"), static_cast<unsigned>(~value));
    VTRACE_RETURN(0);
}

long CSyncXml::LoadRemoteXml(const wxString& listingPath) {
    VTRACE_SCOPE(kSource, L"CSyncXml::LoadRemoteXml");
    if (!m_initialised)
        VTRACE_RETURN_MSG(RESULT_NOT_INITIALIZED, wxT("CSyncXml not initialized when calling LoadRemoteXml"));
    m_remoteLoaded = false;
    if (LoadXml(listingPath, m_remote) < 0) {
        m_remote.clear();
        VTRACE_RETURN_MSG(RESULT_FAILED, wxT("CSyncXml failed when Loading remote xml file"));
    }
    m_remoteLoaded = true;
    VTRACE_RETURN(0);
}

long CSyncXml::LoadXml(const wxString& listingPath, SyncFileArray& records) {
    VTRACE_SCOPE(kSource, L"CSyncXml::LoadXml");
    if (!m_initialised)
        VTRACE_RETURN_MSG(RESULT_NOT_INITIALIZED, wxT("CSyncXml not initialized when calling LoadXml"));
    records.clear();
    // Read by the toolkit's parser as the program's documents are, but kept
    // as the parser built it: no value of the listing is enciphered, and
    // copying the tree of a few thousand files into enciphering nodes cost
    // an unchanged publication as much as parsing it.
    wxXmlDocument doc;
    wxXmlNode* root = nullptr;
    if (wxFileName::FileExists(listingPath)) {
        wxLogNull quiet;
        wxFileInputStream stream(listingPath);
        if (stream.IsOk() && doc.Load(stream, wxT("UTF-8"), wxXMLDOC_NONE)) root = doc.GetRoot();
    }
    if (!root) VTRACE_RETURN_MSG(RESULT_FAILED, wxT("Failed loading the sync file: The root node is NULL "));
    if (root->GetName() != wxT("root")) VTRACE_RETURN(RESULT_FAILED);

    // The files of one generation share a handful of modification times,
    // and each parse of "%c" converts through the C library's local time,
    // which looks at the time-zone file on disk every time: a shop of a few
    // thousand files spent more on that than an unchanged publication's
    // whole exchange with the server. Each distinct text is parsed once.
    std::map<wxString, std::pair<bool, wxDateTime>> parsedTimes;
    for (wxXmlNode* files = root->GetChildren(); files; files = files->GetNext()) {
        if (files->GetType() != wxXML_ELEMENT_NODE || files->GetName() != wxT("files")) continue;
        for (wxXmlNode* file = files->GetChildren(); file; file = file->GetNext()) {
            if (file->GetType() != wxXML_ELEMENT_NODE || file->GetName() != wxT("file")) continue;
            SyncFileRecord record;
            for (wxXmlNode* field = file->GetChildren(); field; field = field->GetNext()) {
                if (field->GetType() != wxXML_ELEMENT_NODE) continue;
                const wxString& name = field->GetName();
                if (name == wxT("filename")) {
                    record.filename = FirstChildContent(field);
                } else if (name == wxT("filesize")) {
                    record.filesize = ParseSize(FirstChildContent(field));
                } else if (name == wxT("modification")) {
                    const wxString text = FirstChildContent(field);
                    auto known = parsedTimes.find(text);
                    if (known == parsedTimes.end()) {
                        wxDateTime parsed;
                        const bool ok = parsed.ParseFormat(text, wxT("%c"));
                        known = parsedTimes.emplace(text, std::make_pair(ok, parsed)).first;
                    }
                    if (known->second.first) record.modification = known->second.second;
                } else if (name == wxT("hash")) {
                    record.hash = FirstChildContent(field);
                }
            }
            records.push_back(record);
        }
    }
    VTRACE_RETURN(0);
}

long CSyncXml::GetSyncList(wxArrayString& upload, wxArrayString& remove) {
    VTRACE_SCOPE(kSource, L"CSyncXml::GetSyncList");
    if (!m_initialised)
        VTRACE_RETURN_MSG(RESULT_NOT_INITIALIZED, wxT("CSyncXml not initialized when calling GetSyncList"));
    if (!m_localCreated) VTRACE_RETURN_MSG(RESULT_NOT_INITIALIZED, wxT("CSyncXml not local listing defined"));
    if (!m_remoteLoaded) VTRACE_WRITE(TS_MESSAGE, wxT("CSyncXml not remote listing. Full upload!!"));
    upload.clear();
    remove.clear();

    // The server's listing is the server's word only: a name that could
    // reach outside the remote folder is never handed to a deletion.
    SyncFileArray remote;
    for (const SyncFileRecord& record : m_remote) {
        if (IsSafeRemoteName(record.filename))
            remote.push_back(record);
        else
            VTRACE_WRITE(TS_ERROR, wxT("CSyncXml ignores a name of the server's listing: ") + record.filename);
    }
    // Both listings are sorted and walked by the same exact order, so a file
    // present on both sides always meets its counterpart.
    SyncFileArray local = m_local;
    std::stable_sort(local.begin(), local.end(), NameLess);
    std::stable_sort(remote.begin(), remote.end(), NameLess);
    // A name the server lists twice is one file there.
    remote.erase(std::unique(remote.begin(), remote.end(),
                             [](const SyncFileRecord& a, const SyncFileRecord& b) { return a.filename == b.filename; }),
                 remote.end());

    size_t l = 0, r = 0;
    while (l < local.size() && r < remote.size()) {
        const int order = local[l].filename.compare(remote[r].filename);
        if (order == 0) {
            // The rule of CompareDataFile, without a trace record for each
            // of the thousands of files.
            if (IsChanged(remote[r], local[l])) {
                upload.Add(local[l].filename);
                if (m_deleteChangedFiles) remove.Add(local[l].filename);
            }
            ++l;
            ++r;
        } else if (order < 0) {
            upload.Add(local[l++].filename);
        } else {
            remove.Add(remote[r++].filename);
        }
    }
    for (; l < local.size(); ++l) upload.Add(local[l].filename);
    for (; r < remote.size(); ++r) remove.Add(remote[r].filename);
    VTRACE_RETURN(0);
}

long CSyncXml::CompareDataFile(const SyncFileRecord& remote, const SyncFileRecord& local, bool& changed) {
    VTRACE_SCOPE(kSource, L"CSyncXml::CompareDataFile");
    if (!m_initialised) VTRACE_RETURN(RESULT_NOT_INITIALIZED);
    changed = IsChanged(remote, local);
    VTRACE_RETURN(0);
}

}  // namespace vostrell
