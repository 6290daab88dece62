// HTTP form posts: the fields, the body built from them, and the command.
#pragma once

#include "transfer/ftpWorkerCmd_GET.h"

#include <map>
#include <string>

namespace vostrell {

class PostField {
public:
    PostField() = default;
    PostField(const wxString& name, const wxString& text) : name(name), text(text) {}
    PostField(const wxString& name, const std::string& data)
        : name(name), data(data), hasData(true) {}
    // Copies the value and keeps this field's name.
    PostField& operator=(const PostField& other) {
        text = other.text;
        data = other.data;
        hasData = other.hasData;
        return *this;
    }
    PostField(const PostField& other) = default;

    void SetName(const wxString& value) { name = value; }
    void SetText(const wxString& value) {
        text = value;
        hasData = false;
    }
    void SetData(const std::string& value) {
        data = value;
        hasData = true;
    }
    const wxString& GetName() const { return name; }
    const wxString& GetText() const { return text; }
    const std::string& GetData() const { return data; }
    bool HasData() const { return hasData; }

private:
    wxString name;
    wxString text;
    std::string data;
    bool hasData = false;
};

// Fields by ascending name; a name occurs once.
class PostFieldList {
public:
    PostFieldList() = default;
    // An independent copy of the fields, without the last body.
    PostFieldList(const PostFieldList& other) : fields(other.fields) {}
    PostFieldList& operator=(const PostFieldList& other) {
        if (this != &other) {
            fields = other.fields;
            body.clear();
        }
        return *this;
    }

    void Add(const PostField& field);
    void Clear() {
        fields.clear();
        body.clear();
    }
    size_t GetCount() const { return fields.size(); }
    // name=value& for each field, in the system code page, unescaped; the
    // result stays valid until the next call or the list's end.
    const char* BuildBody();

private:
    std::map<wxString, PostField> fields;
    std::string body;
};

class ftpWorkerCmdPost : public FtpCurlCommands {
public:
    explicit ftpWorkerCmdPost(FtpCurlInfo* holder) : FtpCurlCommands(holder) {}
    bool Exec() override;
};

}  // namespace vostrell
