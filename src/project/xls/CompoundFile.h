// The compound document (OLE2 structured storage) that an ".xls" file is:
// a container of version 3 (512-byte sectors) holding one stream beside its
// root storage. Only writing, and only what a workbook needs.
#pragma once

#include <cstdint>
#include <string>

class wxFile;

namespace vostrell {
namespace xls {

// The bytes of a compound document whose root holds one stream of that name
// (at most 31 characters) and content. A stream below the format's cut-off
// for small streams (4096 bytes) is padded with zero bytes up to it, so that
// it lives in ordinary sectors like any other.
std::string BuildCompoundDocument(const std::u16string& streamName, const std::string& content);

}  // namespace xls
}  // namespace vostrell
