#include "transfer/MlsdListing.h"

#include "transfer/folderHelper.h"

#include <cstdint>
#include <limits>
#include <map>

namespace vostrell {

namespace {

// A fact name: letters, digits and the punctuation RFC 3659 allows in
// them ("unix.mode", "x.some-thing"); never a blank, "=" or ";".
bool IsFactNameCharacter(wxUniChar c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
           c == '_';
}

// A whole decimal number; false for anything else or one that does not fit.
bool ReadNumber(const wxString& text, uint64_t& value) {
    value = 0;
    if (text.empty()) return false;
    for (wxUniChar c : text) {
        if (c < '0' || c > '9') return false;
        const uint64_t digit = static_cast<uint64_t>(c.GetValue() - '0');
        if (value > (std::numeric_limits<uint64_t>::max() - digit) / 10) return false;
        value = value * 10 + digit;
    }
    return true;
}

// "YYYYMMDDHHMMSS", optionally with a fraction of a second, in UTC.
bool ReadTime(const wxString& text, wxDateTime& when) {
    const wxString digits = text.BeforeFirst('.');
    if (digits.length() != 14) return false;
    uint64_t parts[6] = {};
    const size_t starts[6] = {0, 4, 6, 8, 10, 12};
    const size_t lengths[6] = {4, 2, 2, 2, 2, 2};
    for (int i = 0; i < 6; ++i)
        if (!ReadNumber(digits.Mid(starts[i], lengths[i]), parts[i])) return false;
    const uint64_t year = parts[0], month = parts[1], day = parts[2];
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || parts[3] > 23 || parts[4] > 59 ||
        parts[5] > 60)
        return false;
    const wxDateTime::Month m = static_cast<wxDateTime::Month>(month - 1);
    if (day > static_cast<uint64_t>(wxDateTime::GetNumberOfDays(m, static_cast<int>(year)))) return false;
    const wxDateTime utc(static_cast<wxDateTime::wxDateTime_t>(day), m, static_cast<int>(year),
                         static_cast<wxDateTime::wxDateTime_t>(parts[3]),
                         static_cast<wxDateTime::wxDateTime_t>(parts[4]),
                         static_cast<wxDateTime::wxDateTime_t>(parts[5] > 59 ? 59 : parts[5]));
    if (!utc.IsValid()) return false;
    when = utc.FromTimezone(wxDateTime::UTC);
    return true;
}

// "0644", "644" or "100644" as "rw-r--r--"; empty when it is no mode.
wxString ModeText(const wxString& mode) {
    if (mode.empty() || mode.length() > 7) return wxString();
    for (wxUniChar c : mode)
        if (c < '0' || c > '7') return wxString();
    const wxString last = mode.Right(3);
    if (last.length() < 3) return ModeText(wxString(wxT('0'), 3 - last.length()) + last);
    wxString text;
    for (wxUniChar c : last) {
        const int bits = c.GetValue() - '0';
        text << ((bits & 4) ? wxT('r') : wxT('-')) << ((bits & 2) ? wxT('w') : wxT('-'))
             << ((bits & 1) ? wxT('x') : wxT('-'));
    }
    return text;
}

}  // namespace

MlsdLine ReadMlsdLine(const wxString& text, FolderEntry& entry) {
    wxString line = text;
    if (line.EndsWith(wxT("\r"))) line.RemoveLast();
    // The facts: each "name=value;", the value up to the next ";".
    std::map<wxString, wxString> facts;
    size_t at = 0;
    while (at < line.length() && line[at] != ' ') {
        size_t equals = at;
        while (equals < line.length() && IsFactNameCharacter(line[equals])) ++equals;
        if (equals == at || equals >= line.length() || line[equals] != '=') return MlsdLine::NotMlsd;
        // A value holds no blank (RFC 3659): a blank before the next ";"
        // means the line is no machine listing's.
        const size_t end = line.find(wxT(';'), equals + 1);
        if (end == wxString::npos || line.find(wxT(' '), equals + 1) < end) return MlsdLine::NotMlsd;
        facts[line.Mid(at, equals - at).Lower()] = line.Mid(equals + 1, end - equals - 1);
        at = end + 1;
    }
    // One blank, then the name whole: blanks at its ends are part of it.
    if (facts.empty() || at >= line.length()) return MlsdLine::NotMlsd;
    const wxString name = line.Mid(at + 1);
    if (name.empty() || name == wxT(".") || name == wxT("..")) return MlsdLine::NoEntry;

    const wxString type = facts.count(wxT("type")) ? facts[wxT("type")] : wxString();
    const wxString kind = type.Lower();
    if (kind == wxT("cdir") || kind == wxT("pdir")) return MlsdLine::NoEntry;
    wxString listedName = name;
    wxChar first = wxT('-');
    if (kind == wxT("dir")) {
        first = wxT('d');
    } else if (kind.StartsWith(wxT("os.unix=slink")) || kind.StartsWith(wxT("os.unix=symlink"))) {
        first = wxT('l');
        // "OS.unix=slink:/target": the target keeps its own case.
        const int colon = type.Find(wxT(':'));
        if (colon != wxNOT_FOUND && static_cast<size_t>(colon) + 1 < type.length())
            listedName = name + wxT(" -> ") + type.Mid(colon + 1);
    }

    wxString mode;
    for (const wxChar* key : {wxT("unix.mode"), wxT("unix.perm")})
        if (facts.count(key) && mode.empty()) mode = ModeText(facts[key]);
    entry.permissions = wxString(first) + (mode.empty() ? wxString(wxT("---------")) : mode);
    entry.SetListedName(listedName, wxPATH_UNIX);

    uint64_t bytes = 0;
    if (first != wxT('d') && facts.count(wxT("size")) && ReadNumber(facts[wxT("size")], bytes)) entry.SetSize(bytes);
    wxDateTime when;
    if (facts.count(wxT("modify")) && ReadTime(facts[wxT("modify")], when)) entry.modified = when;
    for (const wxChar* key : {wxT("unix.ownername"), wxT("unix.owner"), wxT("unix.uid")})
        if (entry.owner.empty() && facts.count(key)) entry.owner = facts[key];
    for (const wxChar* key : {wxT("unix.groupname"), wxT("unix.group"), wxT("unix.gid")})
        if (entry.group.empty() && facts.count(key)) entry.group = facts[key];
    if (facts.count(wxT("unique"))) entry.extra = wxT("unique=") + facts[wxT("unique")];
    return MlsdLine::Entry;
}

}  // namespace vostrell
