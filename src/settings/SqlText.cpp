#include "settings/SqlText.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace vostrell {

wxString QuoteSqlText(const wxString& text) {
    wxString quoted;
    quoted.reserve(text.length() + 2);
    quoted << wxT('\'');
    for (wxUniChar c : text) {
        if (c == wxT('\'')) quoted << wxT('\'');
        quoted << c;
    }
    quoted << wxT('\'');
    return quoted;
}

wxString QuoteSqlIdentifier(const wxString& name) {
    wxString quoted;
    quoted << wxT('"');
    for (wxUniChar c : name) {
        if (c == wxT('"')) quoted << wxT('"');
        quoted << c;
    }
    quoted << wxT('"');
    return quoted;
}

wxString NormalizeStatementBlanks(const wxString& statement) {
    wxString out;
    out.reserve(statement.length());
    wxUniChar quote = 0;  // the quote character of the open literal, or 0
    for (wxUniChar c : statement) {
        if (quote != 0) {
            // A doubled quote closes and reopens at once, so it needs no
            // special case: both halves are copied.
            if (c == quote) quote = 0;
            out << c;
            continue;
        }
        if (c == wxT('\'') || c == wxT('"') || c == wxT('`')) {
            quote = c;
            out << c;
        } else if (c == wxT('[')) {
            quote = wxT(']');
            out << c;
        } else if (c == wxT('\t') || c == wxT('\n') || c == wxT('\r')) {
            out << wxT(' ');
        } else {
            out << c;
        }
    }
    return out;
}

bool IsSqlInteger(const wxString& text) {
    size_t i = 0;
    if (i < text.length() && (text[i] == wxT('-') || text[i] == wxT('+'))) ++i;
    if (i >= text.length()) return false;
    for (; i < text.length(); ++i)
        if (text[i] < wxT('0') || text[i] > wxT('9')) return false;
    return true;
}

bool IsSqlReal(const wxString& text) {
    size_t i = 0;
    if (i < text.length() && (text[i] == wxT('-') || text[i] == wxT('+'))) ++i;
    bool digits = false, point = false;
    for (; i < text.length(); ++i) {
        wxUniChar c = text[i];
        if (c >= wxT('0') && c <= wxT('9')) {
            digits = true;
        } else if (c == wxT('.') && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digits;
}

bool ParseSqlLong(const wxString& text, long& value) {
    wxString trimmed = text;
    trimmed.Trim(false);
    if (trimmed.empty()) return false;
    std::string bytes = trimmed.ToStdString();
    errno = 0;
    char* end = nullptr;
    long parsed = std::strtol(bytes.c_str(), &end, 10);
    if (end == bytes.c_str() || *end != '\0' || errno == ERANGE) return false;
    value = parsed;
    return true;
}

bool ParseSqlDouble(const wxString& text, double& value) {
    double parsed = 0;
    if (!text.ToCDouble(&parsed)) return false;
    value = parsed;
    return true;
}

}  // namespace vostrell
