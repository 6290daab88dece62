#include "generator/PictureMaker.h"

#include "foundation/ForeignLinks.h"

#include <wx/intl.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace vostrell {

namespace {

struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

void FailJpeg(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

void QuietJpeg(j_common_ptr, int) {}

// For each target position, the source positions it covers and the share
// of each (the shares of one target add up to 1).
struct Taps {
    std::vector<int> first, count;
    std::vector<float> weight;
    std::vector<size_t> offset;
};

Taps MakeTaps(int source, int target) {
    Taps taps;
    const double scale = double(source) / target;
    for (int i = 0; i < target; ++i) {
        const double from = i * scale, to = std::min<double>(source, (i + 1) * scale);
        const int first = std::min(source - 1, static_cast<int>(std::floor(from)));
        const int end = std::max(first + 1, std::min(source, static_cast<int>(std::ceil(to))));
        taps.first.push_back(first);
        taps.count.push_back(end - first);
        taps.offset.push_back(taps.weight.size());
        for (int j = first; j < end; ++j) {
            const double covered = std::min<double>(to, j + 1) - std::max<double>(from, j);
            taps.weight.push_back(static_cast<float>(std::max(0.0, covered) / (to - from)));
        }
    }
    return taps;
}

}  // namespace

bool LoadJpegAtLeast(const wxString& path, const std::function<wxSize(const wxSize& full)>& need,
                     PixelBuffer& picture, wxSize& fullSize) {
    // Decoded from memory: the decoder's fast path wants the bytes ahead of
    // it, which a file handed over in small pieces keeps interrupting.
    std::vector<unsigned char> bytes;
    {
        FILE* file = std::fopen(path.fn_str(), "rb");
        if (!file) return false;
        unsigned char magic[2] = {0, 0};
        long length = -1;
        if (std::fread(magic, 1, 2, file) == 2 && magic[0] == 0xFF && magic[1] == 0xD8 &&
            std::fseek(file, 0, SEEK_END) == 0)
            length = std::ftell(file);
        if (length > 2) {
            bytes.resize(size_t(length));
            std::rewind(file);
            if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) bytes.clear();
        }
        std::fclose(file);
        if (bytes.empty()) return false;
    }

    jpeg_decompress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = FailJpeg;
    error.manager.emit_message = QuietJpeg;
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    const bool plain = (info.jpeg_color_space == JCS_YCbCr && info.num_components == 3) ||
                       (info.jpeg_color_space == JCS_RGB && info.num_components == 3) ||
                       (info.jpeg_color_space == JCS_GRAYSCALE && info.num_components == 1);
    if (!plain || info.image_width == 0 || info.image_height == 0) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    fullSize = wxSize(int(info.image_width), int(info.image_height));
    const wxSize least = need(fullSize);
    const int minWidth = least.GetWidth(), minHeight = least.GetHeight();
    if (minWidth <= 0 || minHeight <= 0) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = JCS_RGB;
    // The decoded picture is only ever averaged down further, which hides
    // the small differences of the faster transform and of plain chroma
    // upsampling.
    info.dct_method = JDCT_IFAST;
    info.do_fancy_upsampling = FALSE;
    for (unsigned eighths = 1; eighths <= 8; ++eighths) {
        info.scale_num = eighths;
        info.scale_denom = 8;
        jpeg_calc_output_dimensions(&info);
        if (int(info.output_width) >= minWidth && int(info.output_height) >= minHeight) break;
    }
    jpeg_start_decompress(&info);
    try {
        // A crafted file may claim a size no memory holds.
        picture.Resize(int(info.output_width), int(info.output_height));
    } catch (...) {
        jpeg_destroy_decompress(&info);
        throw;
    }
    unsigned char* data = picture.rgb.data();
    const size_t stride = size_t(info.output_width) * 3;
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = data + stride * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

void ShrinkByArea(const PixelBuffer& picture, int width, int height, PixelBuffer& result) {
    const int sourceWidth = picture.width, sourceHeight = picture.height;
    width = std::max(1, std::min(width, sourceWidth));
    height = std::max(1, std::min(height, sourceHeight));
    result.Resize(width, height);
    if (sourceWidth <= 0 || sourceHeight <= 0) return;
    const Taps across = MakeTaps(sourceWidth, width), down = MakeTaps(sourceHeight, height);
    const unsigned char* source = picture.rgb.data();
    unsigned char* target = result.rgb.data();
    const size_t rowLength = size_t(sourceWidth) * 3;
    std::vector<float> column(rowLength);
    float* const sum = column.data();
    for (int y = 0; y < height; ++y) {
        // The source rows this target row covers, weighted, into one row...
        const float* weights = down.weight.data() + down.offset[y];
        const unsigned char* row = source + size_t(down.first[y]) * rowLength;
        const float first = weights[0];
        for (size_t i = 0; i < rowLength; ++i) sum[i] = first * row[i];
        for (int k = 1; k < down.count[y]; ++k) {
            const float w = weights[k];
            row += rowLength;
            for (size_t i = 0; i < rowLength; ++i) sum[i] += w * row[i];
        }
        // ...then across it.
        unsigned char* out = target + size_t(y) * width * 3;
        for (int x = 0; x < width; ++x) {
            float r = 0, g = 0, b = 0;
            const float* from = sum + size_t(across.first[x]) * 3;
            const float* w = across.weight.data() + across.offset[x];
            for (int k = 0, n = across.count[x]; k < n; ++k, from += 3) {
                r += w[k] * from[0];
                g += w[k] * from[1];
                b += w[k] * from[2];
            }
            out[3 * x] = static_cast<unsigned char>(std::min(255.0f, r + 0.5f));
            out[3 * x + 1] = static_cast<unsigned char>(std::min(255.0f, g + 0.5f));
            out[3 * x + 2] = static_cast<unsigned char>(std::min(255.0f, b + 0.5f));
        }
    }
}

void PutInWhiteBox(const PixelBuffer& picture, int width, int height, PixelBuffer& box) {
    box.Resize(width, height);
    std::fill(box.rgb.begin(), box.rgb.end(), 255);
    // Centred as the thumbnails of the toolkit's way are.
    const int left = (width - picture.width) / 2, top = (height - picture.height) / 2;
    for (int y = 0; y < picture.height; ++y) {
        const int row = top + y;
        if (row < 0 || row >= height) continue;
        for (int x = 0; x < picture.width; ++x) {
            const int column = left + x;
            if (column < 0 || column >= width) continue;
            const unsigned char* from = picture.rgb.data() + (size_t(y) * picture.width + x) * 3;
            unsigned char* to = box.rgb.data() + (size_t(row) * width + column) * 3;
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
        }
    }
}

wxString PictureFaultText(const PictureFault& fault, const wxString& product) {
    switch (fault.kind) {
    case PictureFault::NONE:
        return wxString();
    case PictureFault::UNREADABLE:
        return wxString::Format(
            _("The picture \"%s\" of the product \"%s\" could not be read:\nthe file is missing or is not a "
              "picture. Please choose the picture of the product again."),
            fault.file, product);
    case PictureFault::UNWRITABLE:
        return wxString::Format(_("A picture of the product \"%s\" could not be written to \"%s\".\nThe disk may be "
                                  "full, or the folder may not be writable."),
                                product, fault.file);
    case PictureFault::NO_MEMORY:
        return wxString::Format(_("There is not enough memory to make the picture \"%s\" of the product \"%s\".\n"
                                  "Please choose a smaller picture for the product."),
                                fault.file, product);
    case PictureFault::NOT_FOLLOWED:
        return wxString::Format(_("The picture \"%s\" of the product \"%s\" is not read."), fault.file, product) +
               wxT("\n") + WhyNotReadThroughLinks(fault.file);
    case PictureFault::BROKEN:
        break;
    }
    return wxString::Format(_("The picture \"%s\" of the product \"%s\" could not be made."), fault.file, product);
}

}  // namespace vostrell
