// Small skin archives written by the tests, and a skin client that records
// what the manager hands it.
#pragma once

#include "controls/SkinManager.h"
#include "support/TestEnv.h"

#include <wx/colour.h>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <string>
#include <utility>
#include <vector>

namespace vostrell {
namespace test {

// A PNG file of one colour.
inline std::string PngOf(const wxColour& colour, int width = 4, int height = 4) {
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), colour.Red(), colour.Green(), colour.Blue());
    wxMemoryOutputStream out;
    image.SaveFile(out, wxBITMAP_TYPE_PNG);
    std::string bytes(out.GetLength(), '\0');
    out.CopyTo(&bytes[0], bytes.size());
    return bytes;
}

// Writes a zip archive entry by entry: a name ending in '/' is a directory.
class SkinZip {
public:
    SkinZip& Dir(const wxString& name) {
        m_entries.emplace_back(name, std::string());
        return *this;
    }
    SkinZip& File(const wxString& name, const std::string& bytes) {
        m_entries.emplace_back(name, bytes);
        return *this;
    }
    bool Write(const wxString& path) const {
        wxFFileOutputStream file(path);
        if (!file.IsOk()) return false;
        wxZipOutputStream zip(file);
        for (const auto& entry : m_entries) {
            if (entry.first.EndsWith(wxT("/"))) {
                zip.PutNextDirEntry(entry.first.BeforeLast(wxT('/')));
            } else {
                zip.PutNextEntry(entry.first);
                zip.Write(entry.second.data(), entry.second.size());
            }
        }
        return zip.Close();
    }

private:
    std::vector<std::pair<wxString, std::string>> m_entries;
};

// The colour of a picture's top-left pixel.
inline wxColour ColourOf(const wxBitmap& bitmap) {
    if (!bitmap.IsOk()) return wxNullColour;
    const wxImage image = bitmap.ConvertToImage();
    return wxColour(image.GetRed(0, 0), image.GetGreen(0, 0), image.GetBlue(0, 0));
}

// A client that asks for the given names and keeps what it receives.
class RecordingSkinClient : public ISkinClient {
public:
    explicit RecordingSkinClient(std::vector<wxString> names, bool refuse = false)
        : m_names(std::move(names)), m_refuse(refuse) {}

    void SetSkinImages(const SkinImageMap& images) override {
        ++calls;
        m_Images = images;
    }
    bool GetSkinImageNames(std::vector<wxString>& names) override {
        if (m_refuse) return false;
        names.insert(names.end(), m_names.begin(), m_names.end());
        return true;
    }

    wxColour Colour(const wxString& name) const {
        wxBitmap picture;
        return GetSkinImage(name, picture) ? ColourOf(picture) : wxNullColour;
    }
    const SkinImageMap& Images() const { return m_Images; }

    int calls = 0;

private:
    std::vector<wxString> m_names;
    bool m_refuse;
};

}  // namespace test
}  // namespace vostrell
