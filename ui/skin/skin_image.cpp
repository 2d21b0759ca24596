/*
 * Loads skin pictures from resources, files or memory into GDI+ bitmaps in 32-bit premultiplied
 * ARGB. Resource and file bytes go through LoadPictureFromMemory, which tries the PNG decoder
 * first and hands anything else to GDI+ through a stream on a global memory block. Windows bitmap
 * resources go through FromHBITMAP instead. Each GDI+ decode passes through Detached, which draws
 * it into a new bitmap so that the stream or HBITMAP can be released straight after.
 * LoadSkinImageAt reads the resource set for a DPI and reduces it to the size for the requested
 * DPI.
 */
#include "ui/skin/skin_image.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <span>
#include <vector>

#include "ui/framework/win_app.h"
#include "ui/skin/picture_scaling.h"
#include "ui/skin/png_pixels.h"
#include "ui/skin/scaled_geometry.h"

namespace {

// Copies a decoded picture so that it no longer needs its source.
SkinPicture Detached(Gdiplus::Bitmap* source) {
  // Taking ownership here deletes the decoded bitmap on every return path, the failing ones
  // included.
  std::unique_ptr<Gdiplus::Bitmap> decoded(source);
  if (!decoded || decoded->GetLastStatus() != Gdiplus::Ok || decoded->GetWidth() == 0) return nullptr;
  const INT width = static_cast<INT>(decoded->GetWidth());
  const INT height = static_cast<INT>(decoded->GetHeight());
  auto copy = std::make_unique<Gdiplus::Bitmap>(width, height, PixelFormat32bppPARGB);
  if (copy->GetLastStatus() != Gdiplus::Ok) return nullptr;
  Gdiplus::Graphics graphics(copy.get());
  // Source-copy writes the pixels, alpha included, instead of blending them over the new bitmap's
  // initial contents.
  graphics.SetCompositingMode(Gdiplus::CompositingModeSourceCopy);
  graphics.DrawImage(decoded.get(), Gdiplus::Rect(0, 0, width, height), 0, 0, width, height, Gdiplus::UnitPixel);
  return copy;
}

// The decoded pixels in a picture of our own; nothing when GDI+ cannot make one.
SkinPicture PictureOf(const PngPixels& png) {
  auto picture = std::make_unique<Gdiplus::Bitmap>(png.width, png.height, PixelFormat32bppPARGB);
  if (picture->GetLastStatus() != Gdiplus::Ok) return nullptr;
  const Gdiplus::Rect area(0, 0, png.width, png.height);
  Gdiplus::BitmapData data{};
  data.Width = static_cast<UINT>(png.width);
  data.Height = static_cast<UINT>(png.height);
  // Rows are packed at 4 bytes per pixel with no padding; a picture 20 pixels wide has 80-byte
  // rows.
  data.Stride = png.width * 4;
  data.PixelFormat = PixelFormat32bppPARGB;
  // The buffer is described as premultiplied ARGB, the same format as the bitmap, so GDI+ takes
  // the decoder's pixels without converting them.
  data.Scan0 = const_cast<std::uint32_t*>(png.pixels.data());
  if (picture->LockBits(&area, Gdiplus::ImageLockModeWrite | Gdiplus::ImageLockModeUserInputBuf, PixelFormat32bppPARGB,
                        &data) != Gdiplus::Ok) {
    return nullptr;
  }
  // With a user buffer in write mode, UnlockBits is the step that copies the buffer into the
  // bitmap.
  picture->UnlockBits(&data);
  return picture;
}

SkinPicture LoadBitmapResource(UINT nID) {
  HBITMAP bitmap = LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nID));
  if (bitmap == nullptr) return nullptr;
  SkinPicture picture = Detached(Gdiplus::Bitmap::FromHBITMAP(bitmap, nullptr));
  // The HBITMAP can go now, because Detached has already drawn its pixels into a separate bitmap.
  DeleteObject(bitmap);
  return picture;
}

// Returns a view of the module's loaded resource, which is not freed here; a missing or unloadable
// resource gives an empty span.
std::span<const std::uint8_t> ResourceBytes(UINT nID, LPCSTR type) {
  HINSTANCE module = AfxGetResourceHandle();
  HRSRC resource = FindResourceA(module, MAKEINTRESOURCEA(nID), type);
  if (resource == nullptr) return {};
  const void* data = LockResource(LoadResource(module, resource));
  if (data == nullptr) return {};
  return {static_cast<const std::uint8_t*>(data), SizeofResource(module, resource)};
}

SkinPicture LoadRawResource(UINT nID, LPCSTR type) {
  const std::span<const std::uint8_t> bytes = ResourceBytes(nID, type);
  // An empty span has a null pointer and size 0, so LoadPictureFromMemory returns nothing for a
  // missing resource.
  return LoadPictureFromMemory(bytes.data(), bytes.size());
}

}  // namespace

SkinPicture LoadSkinImage(UINT nID, LPCSTR type, Gdiplus::RotateFlipType rotate) {
  if (nID == 0) return nullptr;
  // Only a string type is compared, and without regard to case. An integer resource type never
  // counts as "Bitmap" and goes the raw-bytes path.
  const bool bitmap = !IS_INTRESOURCE(type) && lstrcmpiA(type, "Bitmap") == 0;
  SkinPicture picture = bitmap ? LoadBitmapResource(nID) : LoadRawResource(nID, type);
  // Rotation is applied only after a successful load; a failed load stays null.
  if (picture && rotate != Gdiplus::RotateNoneFlipNone) picture->RotateFlip(rotate);
  return picture;
}

SkinPicture LoadSkinImageAt(UINT nID, int dpi, int states) {
  // At the design DPI there is no separate set, so the plain "PNG" resource is used.
  const int setDpi = PictureSetDpi(dpi);
  if (setDpi == kDesignDpi) return LoadSkinImage(nID, "PNG");
  // A missing set resource or bytes the decoder rejects lead to the 1x picture below.
  const std::optional<PngPixels> set = DecodePng(ResourceBytes(nID, PictureSetType("PNG", setDpi).c_str()));
  if (!set) return LoadSkinImage(nID, "PNG");
  // Each of the states laid side by side is reduced on its own, so pixels of one state do not
  // bleed into the next.
  return PictureOf(ScalePictureDown(*set, states, setDpi, dpi));
}

SkinPicture LoadSkinImageFile(const std::string& path, Gdiplus::RotateFlipType rotate) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return nullptr;
  // Reads the whole file; an empty file gives size 0 and so no picture.
  const std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  SkinPicture picture = LoadPictureFromMemory(bytes.data(), bytes.size());
  if (picture && rotate != Gdiplus::RotateNoneFlipNone) picture->RotateFlip(rotate);
  return picture;
}

// The tool's own kind of PNG is decoded here, many times faster than through GDI+ under Wine.
SkinPicture LoadPictureFromMemory(const void* data, std::size_t size) {
  // A null pointer or zero size is rejected before any decoder sees it.
  if (data == nullptr || size == 0) return nullptr;
  const std::span<const std::uint8_t> bytes(static_cast<const std::uint8_t*>(data), size);
  // Bytes the decoder does not accept fall through to GDI+ below.
  if (const std::optional<PngPixels> png = DecodePng(bytes)) return PictureOf(*png);
  // A GMEM_FIXED block's handle is its address, which lets memcpy write into the handle directly.
  HGLOBAL block = GlobalAlloc(GMEM_FIXED, size);
  if (block == nullptr) return nullptr;
  std::memcpy(block, data, size);
  // The block now belongs to LoadPictureFromGlobal, which frees it on every path.
  return LoadPictureFromGlobal(block, size);
}

SkinPicture LoadPictureFromGlobal(HGLOBAL block, std::size_t size) {
  IStream* stream = nullptr;
  // TRUE makes the stream free the block on its last Release; when no stream is made, the block is
  // freed here instead.
  if (FAILED(CreateStreamOnHGlobal(block, TRUE, &stream))) {
    GlobalFree(block);
    return nullptr;
  }
  ULARGE_INTEGER length;
  length.QuadPart = size;
  // The stream is cut to the requested size because the allocated block may be larger than the
  // bytes it holds.
  stream->SetSize(length);
  SkinPicture picture = Detached(Gdiplus::Bitmap::FromStream(stream));
  // This Release frees the block, which is why Detached has to copy the picture first.
  stream->Release();
  return picture;
}
