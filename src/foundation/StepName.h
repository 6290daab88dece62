// The name of an undo step, kept as the way to build it: pieces of text
// that are translated each time the name is shown, and values (a title, a
// group's label, an amount) shown as they are. A step recorded before the
// interface language changed is named in the language shown now.
#pragma once

#include <wx/string.h>

#include <vector>

namespace vostrell {

class StepName {
public:
    StepName() = default;
    // A value, shown as it is.
    StepName(const wxString& value) { Append(value, false); }  // NOLINT: a plain text is a name too
    StepName(const wxChar* value) : StepName(wxString(value)) {}

    // A piece of text translated when the name is shown.
    static StepName Text(const wxString& untranslated);

    StepName& operator+=(const StepName& more);
    friend StepName operator+(StepName name, const StepName& more) { return name += more; }

    // The name in the interface language of now.
    wxString Shown() const;
    bool IsEmpty() const { return m_parts.empty(); }

private:
    struct Part {
        wxString text;
        bool translated;
    };
    void Append(const wxString& text, bool translated);
    std::vector<Part> m_parts;
};

// A piece of a step's name, translated when the name is shown (the
// catalogues' check finds the texts by this name).
inline StepName StepText(const char* untranslated) { return StepName::Text(wxString::FromUTF8(untranslated)); }

}  // namespace vostrell
