#include "richtext/SpellCheckEngine.h"

#include "foundation/Trace.h"
#include "richtext/SpellingLanguages.h"

#include <hunspell/hunspell.hxx>
#include <wx/convauto.h>
#include <wx/ffile.h>
#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/msgout.h>
#include <wx/strconv.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <new>

namespace vostrell {

const wchar_t* const kOptionDictionaryPath = L"dictionary-path";
const wchar_t* const kOptionLanguage = L"language";
const wchar_t* const kOptionAffixFile = L"affix-file";
const wchar_t* const kOptionDictFile = L"dict-file";

namespace {

const wchar_t* const kSource = L".\\Sources\\Spelling\\MySpellInterface";

// Current-folder and parent-folder parts, a leading tilde and a relative
// start resolved against the current folder.
wxString MakeAbsolute(const wxString& path) {
    if (path.empty()) return path;
    wxFileName name(path);
    name.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_TILDE | wxPATH_NORM_ABSOLUTE);
    return name.GetFullPath();
}

void ReportPersonalFileError() {
    if (wxMessageOutput* out = wxMessageOutput::Get())
        out->Output(_("Unable to open personal dictionary file\n"));
}

bool IsUtf8Name(const wxString& encoding) {
    return encoding.IsSameAs(wxT("UTF-8"), false) || encoding.IsSameAs(wxT("UTF8"), false);
}

}  // namespace

// ----------------------------------------------------------------------------

EngineOption::EngineOption(const wxString& optionName, const wxString& optionLabel,
                           const wxString& optionValue, unsigned optionKind)
    : name(optionName), label(optionLabel), value(optionValue), kind(optionKind) {
    if (kind == KIND_FOLDER || kind == KIND_FILE) value = MakeAbsolute(value);
}

// ----------------------------------------------------------------------------

wxString PersonalWordList::AbsoluteName() const { return MakeAbsolute(m_fileName); }

bool PersonalWordList::Load() {
    const wxString path = AbsoluteName();
    if (path.empty()) return false;
    // One message of our own instead of the toolkit's error boxes.
    wxLogNull quiet;
    if (!wxFileName::FileExists(path)) {
        // Missing is fine; there but out of reach (a folder on the way that
        // may not be entered) is a file that cannot be read.
        struct stat info;
        if (::stat(path.fn_str(), &info) == 0 || (errno != ENOENT && errno != ENOTDIR)) {
            m_unreadable = true;
            ReportPersonalFileError();
        }
        return false;
    }
    wxFile file;
    if (!file.Open(path, wxFile::read)) {
        m_unreadable = true;
        ReportPersonalFileError();
        return false;
    }
    const wxFileOffset length = file.Length();
    std::string bytes(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    if (length < 0 || (length > 0 && file.Read(&bytes[0], bytes.size()) != length)) {
        m_unreadable = true;
        ReportPersonalFileError();
        return false;
    }
    file.Close();
    m_unreadable = false;

    wxString text(bytes.data(), wxConvAuto(), bytes.size());
    text.Replace(wxT("\r\n"), wxT("\n"));
    text.Replace(wxT("\r"), wxT("\n"));
    m_words.clear();
    size_t start = 0;
    while (start <= text.length()) {
        size_t end = text.find(wxT('\n'), start);
        if (end == wxString::npos) end = text.length();
        wxString line = text.Mid(start, end - start);
        line.Trim(true).Trim(false);
        if (!line.empty() && line != wxT(";")) m_words.push_back(line);
        start = end + 1;
    }
    return true;
}

bool PersonalWordList::Save() {
    const wxString path = AbsoluteName();
    if (path.empty()) {
        ReportPersonalFileError();
        return false;
    }
    wxLogNull quiet;  // one message of our own instead of the toolkit's error boxes
    // Words this run could not read would be lost by writing the file anew.
    if (m_unreadable && wxFileName::FileExists(path)) {
        ReportPersonalFileError();
        return false;
    }
    const wxString folder = wxFileName(path).GetPath();
    if (!folder.empty() && !wxFileName::DirExists(folder))
        wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);

    std::string bytes;
    for (const wxString& word : m_words) {
        const wxScopedCharBuffer utf8 = word.utf8_str();
        bytes.append(utf8.data(), utf8.length());
        bytes.append("\r\n");
    }

    const wxString temporary = path + wxT(".tmp");
    bool written = false;
    {
        wxFile file;
        if (file.Create(temporary, true, wxS_DEFAULT)) {
            written = (bytes.empty() || file.Write(bytes.data(), bytes.size()) == bytes.size()) &&
                      file.Flush() && file.Close();
        }
    }
    if (!written || !wxRenameFile(temporary, path, true)) {
        if (wxFileName::FileExists(temporary)) wxRemoveFile(temporary);
        ReportPersonalFileError();
        return false;
    }
    return true;
}

bool PersonalWordList::Contains(const wxString& word) const {
    return std::find(m_words.begin(), m_words.end(), word) != m_words.end();
}

void PersonalWordList::AddWord(const wxString& word) {
    m_words.push_back(word);
    std::sort(m_words.begin(), m_words.end(),
              [](const wxString& a, const wxString& b) { return a.compare(b) < 0; });
}

// ----------------------------------------------------------------------------

bool wxSpellCheckEngineInterface::StoreOption(const EngineOption& option) {
    if (option.name.empty()) return false;
    auto found = m_options.find(option.name);
    if (found != m_options.end() && found->second.value == option.value) return false;
    m_options[option.name] = option;
    return true;
}

void wxSpellCheckEngineInterface::ApplyAllOptions() {
    // Applying one option may remove others (an explicit file drops the
    // folder and the language): visit a snapshot of the names and skip
    // those that are gone by then.
    std::vector<wxString> names;
    for (const auto& entry : m_options) names.push_back(entry.first);
    for (const wxString& name : names) {
        auto found = m_options.find(name);
        if (found == m_options.end()) continue;
        const EngineOption option = found->second;
        ApplyOption(option);
    }
}

const EngineOption* wxSpellCheckEngineInterface::FindOption(const wxString& name) const {
    auto found = m_options.find(name);
    return found == m_options.end() ? nullptr : &found->second;
}

// ----------------------------------------------------------------------------

bool IsReadableDictionary(const wxString& affixFile, const wxString& dictionaryFile) {
    wxFFile affix(affixFile, wxT("rb"));
    if (!affix.IsOpened()) return false;
    char probe = 0;
    affix.Read(&probe, 1);
    if (affix.Error()) return false;

    wxFFile dictionary(dictionaryFile, wxT("rb"));
    if (!dictionary.IsOpened()) return false;
    char head[64] = {};
    const size_t got = dictionary.Read(head, sizeof(head) - 1);
    if (dictionary.Error()) return false;
    // The first line holds the number of words (after a possible UTF-8 mark).
    size_t i = 0;
    if (got >= 3 && static_cast<unsigned char>(head[0]) == 0xEF &&
        static_cast<unsigned char>(head[1]) == 0xBB && static_cast<unsigned char>(head[2]) == 0xBF)
        i = 3;
    while (i < got && (head[i] == ' ' || head[i] == '\t')) ++i;
    long count = 0;
    bool digits = false;
    while (i < got && head[i] >= '0' && head[i] <= '9') {
        digits = true;
        if (count < 100000000) count = count * 10 + (head[i] - '0');
        ++i;
    }
    return digits && count > 0;
}

MySpellInterface::MySpellInterface() = default;

MySpellInterface::~MySpellInterface() {
    if (m_personalChanged && m_personalWords.Save()) m_personalChanged = false;
    CloseDictionary();
}

bool MySpellInterface::FindPair(const wxString& folder, const wxString& code,
                                DictionaryFiles& files) {
    if (folder.empty()) return false;
    const wxString base = folder + wxFileName::GetPathSeparator() + code;
    if (!wxFileName::FileExists(base + wxT(".aff")) || !wxFileName::FileExists(base + wxT(".dic")))
        return false;
    files.affix = base + wxT(".aff");
    files.dictionary = base + wxT(".dic");
    return true;
}

void MySpellInterface::SetSystemDictionaryFolders(const std::vector<wxString>& folders) {
    m_systemFolders = folders;
}

void MySpellInterface::ListDictionaries() {
    m_dictionaryLookup.clear();
    std::vector<wxString> folders;
    if (!m_dictionaryPath.empty()) folders.push_back(m_dictionaryPath);
    folders.insert(folders.end(), m_systemFolders.begin(), m_systemFolders.end());
    for (size_t row = 0; row < kSpellingLanguageCount; ++row) {
        const wxString code = kSpellingLanguages[row].code;
        for (const wxString& folder : folders) {
            DictionaryFiles files;
            if (FindPair(folder, code, files)) {
                m_dictionaryLookup[code] = files;
                break;
            }
        }
    }
}

bool MySpellInterface::HasDictionary(const wxString& code) const {
    return m_dictionaryLookup.count(code) != 0;
}

wxString MySpellInterface::AffixFileFor(const wxString& code) const {
    auto found = m_dictionaryLookup.find(code);
    return found == m_dictionaryLookup.end() ? wxString() : found->second.affix;
}

wxString MySpellInterface::DictionaryFileFor(const wxString& code) const {
    auto found = m_dictionaryLookup.find(code);
    return found == m_dictionaryLookup.end() ? wxString() : found->second.dictionary;
}

wxString MySpellInterface::SelectedLanguageCode() const {
    const EngineOption* option = FindOption(kOptionLanguage);
    return option ? option->value : wxString();
}

wxString MySpellInterface::CurrentAffixFile() const {
    if (const EngineOption* option = FindOption(kOptionAffixFile)) return option->value;
    const wxString code = SelectedLanguageCode();
    return code.empty() ? wxString() : AffixFileFor(code);
}

wxString MySpellInterface::CurrentDictionaryFile() const {
    if (const EngineOption* option = FindOption(kOptionDictFile)) return option->value;
    const wxString code = SelectedLanguageCode();
    return code.empty() ? wxString() : DictionaryFileFor(code);
}

bool MySpellInterface::CloseDictionary() {
    m_library.reset();
    m_dictionaryOpen = false;
    return true;
}

bool MySpellInterface::OpenDictionary() {
    VTRACE_SCOPE(kSource, L"MySpellInterface::OpenDictionary");
    const wxString affix = CurrentAffixFile();
    const wxString dictionary = CurrentDictionaryFile();
    // Each option applied opens the dictionary anew, and the start sets
    // several: building the same checker from the same unchanged files
    // again cost a fifth of a second of every start-up.
    if (m_dictionaryOpen && !affix.empty() && affix == m_openAffix && dictionary == m_openDictionary &&
        StampOfFile(affix) == m_openAffixStamp && StampOfFile(dictionary) == m_openDictionaryStamp)
        VTRACE_RETURN(1);
    CloseDictionary();
    m_openAffix.clear();
    m_openDictionary.clear();
    if (affix.empty() || dictionary.empty()) VTRACE_RETURN(0);
    // Hunspell builds an empty checker from files it cannot read and says
    // nothing: such a dictionary must not count as open.
    if (!IsReadableDictionary(affix, dictionary))
        VTRACE_RETURN_MSG(0, wxT("The dictionary files cannot be read: ") + dictionary);
    // The checker itself (a tenth of a second and some megabytes for a
    // large dictionary) is built when the first word is asked about.
    m_dictionaryOpen = true;
    m_openAffix = affix;
    m_openDictionary = dictionary;
    m_openAffixStamp = StampOfFile(affix);
    m_openDictionaryStamp = StampOfFile(dictionary);
    VTRACE_RETURN(1);
}

Hunspell* MySpellInterface::Library() {
    if (m_library || !m_dictionaryOpen) return m_library.get();
    try {
        m_library.reset(new Hunspell(static_cast<const char*>(m_openAffix.fn_str()),
                                     static_cast<const char*>(m_openDictionary.fn_str())));
    } catch (const std::exception&) {
        m_library.reset();
    }
    m_dictionaryOpen = m_library != nullptr;
    return m_library.get();
}

bool MySpellInterface::ApplyOption(const EngineOption& option) {
    if (option.name == kOptionDictionaryPath) {
        m_options.erase(kOptionDictFile);
        m_options.erase(kOptionAffixFile);
        m_dictionaryPath = option.value;
        ListDictionaries();
        return OpenDictionary();
    }
    if (option.name == kOptionLanguage) {
        m_options.erase(kOptionDictFile);
        m_options.erase(kOptionAffixFile);
        return OpenDictionary();
    }
    if (option.name == kOptionAffixFile || option.name == kOptionDictFile) {
        m_dictionaryPath.clear();
        m_options.erase(kOptionDictionaryPath);
        m_options.erase(kOptionLanguage);
        return OpenDictionary();
    }
    return false;
}

wxString MySpellInterface::GetDictionaryEncoding() {
    Hunspell* library = Library();
    if (!library) return wxString();
    return wxString::FromUTF8(library->get_dict_encoding().c_str());
}

bool MySpellInterface::ToEngineText(const wxString& text, std::string& bytes) {
    const wxString encoding = GetDictionaryEncoding();
    if (encoding.empty() || IsUtf8Name(encoding)) {
        const wxScopedCharBuffer utf8 = text.utf8_str();
        bytes.assign(utf8.data(), utf8.length());
        return true;
    }
    wxCSConv conv(encoding);
    if (!conv.IsOk()) return false;
    const wxScopedCharBuffer converted = text.mb_str(conv);
    // A character the dictionary's character set cannot hold: no such word.
    if (converted.length() == 0 && !text.empty()) return false;
    bytes.assign(converted.data(), converted.length());
    return true;
}

wxString MySpellInterface::FromEngineText(const std::string& bytes) {
    const wxString encoding = GetDictionaryEncoding();
    if (encoding.empty() || IsUtf8Name(encoding)) return wxString::FromUTF8(bytes.data(), bytes.size());
    wxCSConv conv(encoding);
    if (!conv.IsOk()) return wxString();
    return wxString(bytes.data(), conv, bytes.size());
}

bool MySpellInterface::IsKnownWord(const wxString& word) {
    Hunspell* library = Library();
    if (!library) return false;
    std::string bytes;
    if (ToEngineText(word, bytes) && library->spell(bytes)) return true;
    return m_personalWords.Contains(word);
}

wxArrayString MySpellInterface::SuggestWords(const wxString& word) {
    wxArrayString suggestions;
    Hunspell* library = Library();
    if (!library) return suggestions;
    std::string bytes;
    if (!ToEngineText(word, bytes)) return suggestions;
    for (const std::string& suggestion : library->suggest(bytes)) {
        const wxString text = FromEngineText(suggestion);
        if (!text.empty()) suggestions.Add(text);
    }
    return suggestions;
}

bool MySpellInterface::AddPersonalWord(const wxString& word) {
    m_personalWords.AddWord(word);
    m_personalChanged = true;
    if (!m_personalWords.Save()) return false;
    m_personalChanged = false;
    return true;
}

bool MySpellInterface::UsePersonalDictionary(const wxString& path) {
    m_personalWords.SetFileName(path);
    return m_personalWords.Load();
}

}  // namespace vostrell
